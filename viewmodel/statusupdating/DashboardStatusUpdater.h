#pragma once

#include "types/Base/BroadcastListView.h"
#include "viewmodel/statusupdating/History.h"

#include <memory>

namespace Corvane::ViewModel::StatusUpdating {

// Statuses and times of the dashboard's station and podcast items, by the rules of their own
// pages. Stateless. UI thread only.
class DashboardStatusUpdater {
public:
    void UpdateDashboardItemsViewPart(const History& history,
                                      const std::shared_ptr<Types::Base::BroadcastListView>& listView) const;
    void CountTimeForDashboardListView(const std::shared_ptr<Types::Base::BroadcastListView>& listView) const;
};

} // namespace Corvane::ViewModel::StatusUpdating
