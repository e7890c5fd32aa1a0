#include "viewmodel/playback/EpisodePlayback.h"

#include "platform/core/DiagnosticLog.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"
#include "viewmodel/playback/PlaybackHelper.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/VellumbarUpdater.h"
#include "viewmodel/playback/ViewUnit.h"

namespace Corvane::ViewModel::Playback {

using Common::MediaType;
using Common::UnitLocation;

EpisodePlayback::EpisodePlayback(PlaybackStates& playbackStates, VellumbarUpdater& vellumbarUpdater)
    : playbackStates(playbackStates), vellumbarUpdater(vellumbarUpdater)
{
}

void EpisodePlayback::SetUnitData(const Episode& episodeView, UnitLocation unitLocation)
{
    if (!episodeView || !episodeView->data || !episodeView->data->podcast || !episodeView->data->episode) {
        Platform::diagnosticLog(QStringLiteral("An episode without data, podcast or episode was not shown"));
        return;
    }
    const auto& podcast = *episodeView->data->podcast;
    const auto& episode = *episodeView->data->episode;
    ViewUnit& unit = unitLocation == UnitLocation::HEADER ? *playbackStates.HeaderUnit()
        : unitLocation == UnitLocation::FOOTER            ? *playbackStates.FooterUnit()
                                                          : *playbackStates.PlayingUnit();
    PlaybackHelper::ClearUnit(unit);
    unit.SetUnitType(Common::UnitType::EPISODE);
    unit.SetMediaContentType(episode.mediaType == QLatin1String("audio")       ? MediaType::AUDIO
                                 : episode.mediaType == QLatin1String("video") ? MediaType::VIDEO
                                                                               : MediaType::UNKNOWN);
    unit.SetItemUid(episode.episodeUID);
    unit.SetAdditionalUid(podcast.podcastUID);
    unit.SetItemId(episodeView->data->itemID);
    unit.SetSingleView(episodeView);
    // The ids under which the episode's controller publishes its status.
    unit.UnitStatus()->setPlayerStateIndex(Common::ShadowPlayerState::STOPPED);
    unit.UnitStatus()->setControllerId(episode.episodeUID);
    unit.UnitStatus()->setAdditionalId(podcast.podcastUID);
    unit.SetImages(podcast.logo, QString());
    unit.SetRemainingTime(0);
    unit.SetEstimatedTime(-1);
    unit.SetUnitDetail1(podcast.podcastName);
    unit.SetUnitDetail2(episode.displayPubDate);
    unit.SetUnitDetail3(episode.episodeName);
    const bool footerVideo = unitLocation == UnitLocation::FOOTER && episode.mediaType == QLatin1String("video");
    unit.SetIsPreviousEnabled(!footerVideo && episodeView->isPreviousEnabled);
    unit.SetIsNextEnabled(!footerVideo && episodeView->isNextEnabled);
    unit.SetIsClear(false);
    if (unitLocation == UnitLocation::HEADER || unitLocation == UnitLocation::FOOTER)
        vellumbarUpdater.SetCovers(unit.CoverMain(), unit.CoverAdditional());
}

} // namespace Corvane::ViewModel::Playback
