#pragma once

#include "types/Base/BroadcastListView.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "viewmodel/statusupdating/History.h"

#include <memory>

namespace Corvane::ViewModel::StatusUpdating {

// Statuses of podcast items: a podcast shows the state of its first running episode in history
// order. Stateless. UI thread only.
class PodcastStatusUpdating {
public:
    void UpdatePodcastListView(const History& history,
                               const std::shared_ptr<Types::Base::BroadcastListView>& listView) const;

    // Items without a latest episode or a podcast are left alone.
    static void UpdatePodcastItem(const History& history, Types::Podcast::Podcast::BroadcastPodcastPodcastListItem& item);
};

} // namespace Corvane::ViewModel::StatusUpdating
