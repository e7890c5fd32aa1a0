/*
 * Shows on each podcast item the state of a running episode that belongs to it. The list walk
 * picks out the podcast items and passes them one by one to UpdatePodcastItem, which matches by
 * podcast uid, not by controller id.
 */
#include "viewmodel/statusupdating/PodcastStatusUpdating.h"

#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"
#include "viewmodel/statusupdating/StatusCopy.h"

namespace Corvane::ViewModel::StatusUpdating {

void PodcastStatusUpdating::UpdatePodcastItem(const History& history,
                                              Types::Podcast::Podcast::BroadcastPodcastPodcastListItem& item)
{
    if (!item.latestEpisode || !item.podcast || !item.podcast->Status())
        return;
    auto& status = *item.podcast->Status();
    for (const auto& entry : history) {
        // UpdatePodcastStatuses compares this id with the entry's, so it is set before the call.
        // An item without a match keeps its last state.
        status.setAdditionalId(item.podcast->podcastUID);
        if (StatusCopy::UpdatePodcastStatuses(*entry, status))
            return;
    }
}

void PodcastStatusUpdating::UpdatePodcastListView(const History& history,
                                                  const std::shared_ptr<Types::Base::BroadcastListView>& listView) const
{
    if (!listView || !listView->Data())
        return;
    for (const auto& item : *listView->Data()) {
        if (auto* podcast = dynamic_cast<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem*>(item.get()))
            UpdatePodcastItem(history, *podcast);
    }
}

} // namespace Corvane::ViewModel::StatusUpdating
