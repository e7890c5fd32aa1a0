#pragma once

#include "views/pages/BrowsePageFrame.h"

namespace Corvane::ViewModel {
class RadioNavigationViewModel;
}

namespace Corvane::Views {

// The radio catalogue: the home view and every list below it, as tiles or a list, with the
// breadcrumb, the group headers, the search, the pin button and the layout toggles. A station
// opens the single station page; a double tap plays or stops a station in place. The lists are
// the radio navigation's page state; the page only asks for them.
class RadioPage : public BrowsePageFrame {
    Q_OBJECT
    QML_NAMED_ELEMENT(RadioPageBase)

public:
    explicit RadioPage(QQuickItem* parent = nullptr);
    ~RadioPage() override;

protected:
    QString PageClassName() const override { return QStringLiteral("RadioPage"); }
    void Arrived() override;
    QCoro::Task<> Load() override;
    void Leaving() override;
    QCoro::Task<> OpenItem(Item item) override;
    void PlayItem(const Item& item) override;

    ViewModel::ListPageNavigation* BrowseNavigation() const override;
    QString BreadcrumbBasePath() const override;
    QString NavigationResource() const override { return QStringLiteral("radio"); }
    QCoro::Task<> Search(QString query) override;
    QCoro::Task<std::optional<ViewModel::NavigationTuple>> HomeView() override;
    QCoro::Task<std::optional<ViewModel::NavigationTuple>> BackView() override;
    QString SinglePageFor(const ViewModel::NavigationTuple& tuple) const override;
    void ClearSearchQuery() override;

private:
    ViewModel::RadioNavigationViewModel* Radio() const;
};

} // namespace Corvane::Views
