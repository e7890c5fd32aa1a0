#pragma once

#include "types/Base/BroadcastListView.h"
#include "viewmodel/statusupdating/History.h"

#include <memory>

namespace Corvane::ViewModel {
class TabItemModel;
}

namespace Corvane::ViewModel::StatusUpdating {

// Statuses of episode items and the podcast tab's activity. Stateless. UI thread only.
class EpisodeStatusUpdater {
public:
    void UpdateEpisodeListView(const History& history,
                               const std::shared_ptr<Types::Base::BroadcastListView>& listView) const;
    void UpdateEpisodeSingleView(const History& history, Types::LivingItems::ControllerStatus& status) const;
    // The podcast tab is active while an episode plays or downloads (not paused, not tagging).
    bool CheckForTabActivities(const History& history, TabItemModel* tab) const;
    static bool CheckEpisodesForActivities(const History& history);
};

} // namespace Corvane::ViewModel::StatusUpdating
