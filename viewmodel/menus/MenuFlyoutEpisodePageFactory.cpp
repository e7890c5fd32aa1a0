/*
 * Builds the download entry for an episode from its downloader state. The status is looked up in
 * sources.history, and its state decides between a start entry, a stop entry and none.
 */
#include "viewmodel/menus/MenuFlyoutEpisodePageFactory.h"

#include "common/ControllerStates.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "viewmodel/menus/LiveStatus.h"
#include "viewmodel/menus/MenuEntryGroups.h"

namespace Corvane::ViewModel {

using Common::ShadowDownloaderState;

std::optional<QList<Ports::MenuEntry>>
MenuFlyoutEpisodePageFactory::CreateMenuForPodcastPage(const std::shared_ptr<Types::Base::BroadcastBaseItem>& item,
                                                       const MenuSources& sources) const
{
    if (!item || !dynamic_cast<const Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem*>(item.get()))
        return std::nullopt;
    QList<Ports::MenuEntry> entries;
    const auto status = LiveStatus::Of(*item, sources.history);
    // An episode without a status counts as INACTIVE, so one that was not downloaded yet offers
    // the start.
    switch (status ? status->DownloaderStateIndex() : ShadowDownloaderState::INACTIVE) {
    // A download that ended in whatever way can be started again: FINISHED gives
    // StartDownloadEpisode just as ERROR does.
    case ShadowDownloaderState::INACTIVE:
    case ShadowDownloaderState::CANCELED:
    case ShadowDownloaderState::FINISHED:
    case ShadowDownloaderState::ERROR:
        MenuEntryGroups::Fixed(entries, item, "contextMenuStartDownloadEpisode", "StartDownloadEpisode");
        break;
    case ShadowDownloaderState::DOWNLOADING:
    case ShadowDownloaderState::PAUSED:
        MenuEntryGroups::Fixed(entries, item, "contextMenuStopDownloadEpisode", "StopDownloadEpisode");
        break;
    case ShadowDownloaderState::TAGGING: break;
    }
    return entries;
}

} // namespace Corvane::ViewModel
