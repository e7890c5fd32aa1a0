#pragma once

#include "viewmodel/TabItemModel.h"

#include <QList>
#include <QObject>

namespace Corvane::ViewModel {

// The model of the main page's navigation menu: one entry per menu item, created with the
// shell and never replaced. A page that is navigated to and whose entry is not active calls
// DeactivateAll and then activates its entry. UI thread only.
class SplitViewShell : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvane::ViewModel::TabItemModel* dashboardItem READ DashboardItem CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::TabItemModel* radioItem READ RadioItem CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::TabItemModel* podcastItem READ PodcastItem CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::TabItemModel* recordItem READ RecordItem CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::TabItemModel* platformsItem READ PlatformsItem CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::TabItemModel* signinItem READ SigninItem CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::TabItemModel* settingsItem READ SettingsItem CONSTANT)

public:
    explicit SplitViewShell(QObject* parent = nullptr);

    TabItemModel* DashboardItem() const { return dashboardItem; }
    TabItemModel* RadioItem() const { return radioItem; }
    TabItemModel* PodcastItem() const { return podcastItem; }
    TabItemModel* RecordItem() const { return recordItem; }
    TabItemModel* PlatformsItem() const { return platformsItem; }
    TabItemModel* SigninItem() const { return signinItem; }
    TabItemModel* SettingsItem() const { return settingsItem; }
    // The seven entries in menu order.
    const QList<TabItemModel*>& ShellList() const { return shellList; }

    // Makes every active entry inactive, in menu order; inactive entries are left alone.
    void DeactivateAll();

private:
    TabItemModel* addItem();

    QList<TabItemModel*> shellList;
    TabItemModel* dashboardItem;
    TabItemModel* radioItem;
    TabItemModel* podcastItem;
    TabItemModel* recordItem;
    TabItemModel* platformsItem;
    TabItemModel* signinItem;
    TabItemModel* settingsItem;
};

} // namespace Corvane::ViewModel
