#pragma once

#include "views/pages/BrowsePageFrame.h"

namespace Corvane::ViewModel {
class DashboardNavigationViewModel;
}

namespace Corvane::Views {
class MainPage;
}

namespace Corvane::Views {

// The start page: the server's groups of tiles and the local group (recordings, and online the
// sign-in tile), the offline notice with its button that tries the session again, and the
// server's dashboard dialog while online. A tile opens the page its navigation names; a double
// tap plays a station or podcast tile in place through the command registry; a right click or a
// hold opens the item's menu in the main page's context menu.
class DashboardPage : public BrowsePageFrame {
    Q_OBJECT
    QML_NAMED_ELEMENT(DashboardPageBase)
    // The server's dashboard dialog information (a shared DialogInfo) while online; empty
    // otherwise.
    Q_PROPERTY(QVariant dashboardDialogInfo READ DashboardDialogInfo NOTIFY dashboardDialogInfoChanged)

public:
    explicit DashboardPage(QQuickItem* parent = nullptr);
    ~DashboardPage() override;

    QVariant DashboardDialogInfo() const { return dashboardDialogInfo; }

    Q_INVOKABLE void localItemsGrigView_SelectionChanged(const QVariant& item);
    Q_INVOKABLE void offlineModeButton_Click();

Q_SIGNALS:
    void dashboardDialogInfoChanged();
    // A station or podcast tile was double-tapped: its playback is switched in place.
    void playRequested(const QVariant& item);

protected:
    QString PageClassName() const override { return QStringLiteral("DashboardPage"); }
    void Arrived() override;
    QCoro::Task<> Load() override;
    void Leaving() override;
    QCoro::Task<> OpenItem(Item item) override;
    void PlayItem(const Item& item) override;

private:
    ViewModel::DashboardNavigationViewModel* Dashboard() const;
    void SetDahsboardDialog();
    void SessionDialogInfoChanged();
    // The main page the frame shows this page in; null while the page is not shown there.
    MainPage* HostPage() const;
    // The item's menu in the main page's context menu.
    void ShowItemMenu(const QVariant& item, QPointF windowPoint);
    void ShowDashboardBanner();

    QVariant dashboardDialogInfo;
};

} // namespace Corvane::Views
