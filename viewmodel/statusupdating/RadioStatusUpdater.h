#pragma once

#include "types/Base/BroadcastListView.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "viewmodel/statusupdating/History.h"

#include <memory>

namespace Corvane::ViewModel {
class TabItemModel;
}

namespace Corvane::ViewModel::StatusUpdating {

// Statuses and times of station items. Stateless. UI thread only.
class RadioStatusUpdater {
public:
    // Every station item with a stream takes the state of its stream's controller.
    void UpdateRadioListView(const History& history, const std::shared_ptr<Types::Base::BroadcastListView>& listView) const;
    void UpdateRadioSingleView(const History& history, Types::LivingItems::ControllerStatus& statusFromSingleView) const;
    // The radio tab is active while a station plays or records (not the idle ring, not tagging).
    bool CheckForTabActivities(const History& history, TabItemModel* tab) const;
    // One second more on the current track of every station item that has one.
    void CountTimeForRadioListView(const std::shared_ptr<Types::Base::BroadcastListView>& listView) const;

    static void UpdateRadioItem(const History& history, Types::Radio::BroadcastRadioListItem& item);
    static void CountTimeForRadioItem(Types::Radio::BroadcastRadioListItem& item);
};

} // namespace Corvane::ViewModel::StatusUpdating
