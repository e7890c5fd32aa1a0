#pragma once

#include "common/PageKinds.h"
#include "views/pages/BrowsePageFrame.h"

#include <QtQml/qqmlregistration.h>

namespace Corvane::ViewModel {
class TabItemModel;
}

namespace Corvane::Views {

// What the account, terms and advertisement pages share: their menu entry made active on
// arrival, the footer following the page on load, the title bar's back button, and the frame
// navigation. They have no item list, so the item actions of the browse pages do nothing here.
class AccountPageFrame : public BrowsePageFrame {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a base of the account pages")

public:
    explicit AccountPageFrame(QQuickItem* parent = nullptr);
    ~AccountPageFrame() override;

protected:
    // The active page becomes `page`; the entry, when not active yet, becomes the only active one.
    void ActivateEntry(Common::ActivePageName page, ViewModel::TabItemModel* entry);
    void SetBackButtonVisible(bool visible);
    void NavigateFrame(const QString& pageName, const QVariant& parameter);
    // The navigation tuple of the page's view model: no answer, the empty text.
    QVariant Tuple() const;

    QCoro::Task<> Load() override;
    // The page's own load steps, after the footer has followed the page.
    virtual void PageLoaded() {}

    QCoro::Task<> OpenItem(Item item) final;
    void PlayItem(const Item& item) final;
};

} // namespace Corvane::Views
