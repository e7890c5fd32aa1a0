/*
 * Starts and stops a podcast's latest episode from a list. A play click splits on the media type:
 * audio is wrapped in an episode view, put into the footer and playing units and handed to the
 * player, while the rest only navigates to the episode page. Stopping goes straight to the player
 * and leaves the units as they are here. The methods are coroutines, so other UI code can run at
 * each co_await.
 */
#include "viewmodel/playback/PodcastPlayback.h"

#include "platform/core/DiagnosticLog.h"
#include "types/Base/BroadcastAnswer.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/ListPageNavigation.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/PageNavigationViewModel.h"
#include "viewmodel/modules/playback/PlayerComponent.h"
#include "viewmodel/playback/EpisodePlayback.h"
#include "viewmodel/playback/PlaybackHelper.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/ViewUnit.h"

namespace Corvane::ViewModel::Playback {

using Common::PlaybackCommand;
using Common::PlaybackType;
using Common::UnitLocation;

// The references and the two pointers are kept without ownership: what they name must outlive this
// object and its coroutines that still wait.
PodcastPlayback::PodcastPlayback(PlaybackStates& playbackStates,
                                 FrameNavigatorViewModel& frameNavigator, EpisodePlayback& episodePlayback,
                                 ListPageNavigation* podcastNavigation, PageNavigationViewModel* pageNavigation,
                                 Modules::Playback::PlayerComponent& playerComponent)
    : frameNavigator(frameNavigator), episodePlayback(episodePlayback),
      playbackStates(playbackStates), podcastNavigation(podcastNavigation), pageNavigation(pageNavigation),
      playerComponent(playerComponent)
{
}

QCoro::Task<> PodcastPlayback::ContextPodcastPlayClick(PodcastItem item)
{
    if (!item || !item->podcast || !item->latestEpisode) {
        Platform::diagnosticLog(QStringLiteral("A podcast without its podcast or latest episode was not played"));
        co_return;
    }
    // Compared exactly, so "Audio" or an empty type takes the page route as well.
    if (item->latestEpisode->mediaType != QLatin1String("audio")) {
        co_await StartPlayVideoPodcast(std::move(item));
        co_return;
    }
    // The list item holds podcast and episode side by side, but the footer is filled from a single
    // episode view; one is put together here from the parts already at hand.
    auto view = std::make_shared<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView>();
    view->data = std::make_shared<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeViewData>();
    view->data->podcast = item->podcast;
    view->data->episode = item->latestEpisode;
    co_await StartPlayAudioPodcast(std::move(view));
    if (pageNavigation)
        co_await pageNavigation->SpawnViewExecute(QStringLiteral("episode"), QStringLiteral("footer"));
}

QCoro::Task<> PodcastPlayback::ContextPodcastStopClick(QString episodeUid, QString podcastUid)
{
    co_await StopPlayAudioPodcast(std::move(episodeUid), std::move(podcastUid));
}

QCoro::Task<>
PodcastPlayback::StartPlayAudioPodcast(std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView> view)
{
    // The order counts: the footer is filled first, because both the copy into the playing unit
    // and the lookup by uid below read from it.
    episodePlayback.SetUnitData(view, UnitLocation::FOOTER);
    ViewUnit& footer = *playbackStates.FooterUnit();
    PlaybackHelper::CopyUnits(footer, *playbackStates.PlayingUnit(), UnitLocation::FOOTER, UnitLocation::PLAYING, false,
                              false);
    // The header may still show an earlier item; emptied, it leaves the footer as the place of
    // this playback.
    PlaybackHelper::ClearUnit(*playbackStates.HeaderUnit());
    // The footer appears only after this lookup has returned, and the player is switched last,
    // with the record as its fourth argument.
    auto record = co_await episodePlayback.GetEpisodeForDownload(footer.ItemUid());
    playbackStates.SetIsFooterVisible(true);
    SetCoexistenceWithFooter(true);
    co_await playerComponent.SwitchThePlayback(PlaybackType::EPISODE, PlaybackCommand::PLAY, nullptr,
                                               std::move(record), nullptr);
}

QCoro::Task<> PodcastPlayback::StartPlayVideoPodcast(PodcastItem item)
{
    if (!podcastNavigation)
        co_return;
    const auto navigation = co_await podcastNavigation->ItemNavigation(item, QStringLiteral("podcast"));
    // The page is opened only with an answer that holds a single podcast view; otherwise the click
    // ends here without a notice.
    if (!navigation || !navigation->answer
        || !navigation->answer->IsSingleViewPresent<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>())
        co_return;
    // The result is const, so the page kind is changed on a copy. The rest of the tuple reaches
    // the page as it came.
    NavigationTuple parameter = *navigation;
    parameter.pageKind = QStringLiteral("immediately_start_to_play");
    frameNavigator.NavigateTo(QStringLiteral("EpisodePage"), QVariant::fromValue(parameter));
}

QCoro::Task<> PodcastPlayback::StopPlayAudioPodcast(QString, QString)
{
    co_await playerComponent.SwitchThePlayback(PlaybackType::EPISODE, PlaybackCommand::STOP, nullptr, nullptr,
                                               nullptr);
}

void PodcastPlayback::SetCoexistenceWithFooter(bool coexistence)
{
    playbackStates.SetCoexistenceWithFooter(coexistence);
}

} // namespace Corvane::ViewModel::Playback
