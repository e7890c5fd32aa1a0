/*
 * Copies the states of running controllers from the history onto episode items and a single
 * episode's status, and works out the podcast tab's activity. The list walk matches by episode uid
 * and the single view by the id its status already holds; both leave a status without a matching
 * entry as it was.
 */
#include "viewmodel/statusupdating/EpisodeStatusUpdater.h"

#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "viewmodel/TabItemModel.h"
#include "viewmodel/statusupdating/StatusCopy.h"

namespace Corvane::ViewModel::StatusUpdating {

void EpisodeStatusUpdater::UpdateEpisodeListView(const History& history,
                                                 const std::shared_ptr<Types::Base::BroadcastListView>& listView) const
{
    if (!listView || !listView->Data())
        return;
    for (const auto& item : *listView->Data()) {
        auto* detail = dynamic_cast<Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem*>(item.get());
        if (!detail || !detail->episode || !detail->episode->Status())
            continue;
        auto& status = *detail->episode->Status();
        for (const auto& entry : history) {
            // The uid becomes the id that UpdateStatuses compares with the entry, so it has to be
            // set first. With an empty history the status keeps its old id.
            status.setControllerId(detail->episode->episodeUID);
            if (StatusCopy::UpdateStatuses(*entry, status))
                break;
        }
    }
}

void EpisodeStatusUpdater::UpdateEpisodeSingleView(const History& history,
                                                   Types::LivingItems::ControllerStatus& status) const
{
    StatusCopy::UpdateFromHistory(history, status);
}

bool EpisodeStatusUpdater::CheckEpisodesForActivities(const History& history)
{
    for (const auto& entry : history) {
        if (entry->ControllerType() == Common::ControllerType::EPISODE &&
            (entry->IsPlayingInProgress() || entry->DownloaderStateIndex() == Common::ShadowDownloaderState::DOWNLOADING))
            return true;
    }
    return false;
}

bool EpisodeStatusUpdater::CheckForTabActivities(const History& history, TabItemModel* tab) const
{
    if (!tab)
        return false;
    // The flag is written on each check with a tab, so it also goes back to false once the last
    // episode stops.
    tab->SetIsItemHasActivity(CheckEpisodesForActivities(history));
    return tab->IsItemHasActivity();
}

} // namespace Corvane::ViewModel::StatusUpdating
