/*
 * Runs episode playback from the header, the footer and the lists' context menus, and keeps the
 * episode page in step with it. An episode is written into a header, footer or playing unit; to
 * play it, a handler requests its download record, copies the unit into the playing unit and
 * switches the player component to it. Stops go through that component too. The units in
 * PlaybackStates are shared by all the handlers, so a unit must be copied or compared before it is
 * cleared. After a context menu action the page's selection and its single or dual layout are
 * worked out again from the playing unit.
 */
#include "viewmodel/playback/EpisodePlayback.h"

#include "common/settings/ApplicationSettings.h"
#include "platform/async/ExceptionText.h"
#include "platform/core/DiagnosticLog.h"
#include "types/Base/BroadcastAnswer.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastViewData.h"
#include "viewmodel/EpisodePageStateModel.h"
#include "viewmodel/PageNavigationViewModel.h"
#include "viewmodel/modules/playback/PlayerComponent.h"
#include "viewmodel/modules/request/RequestControllerModule.h"
#include "viewmodel/playback/EpisodePageUIElementsModel.h"
#include "viewmodel/playback/PlaybackHelper.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/ResourcePlaybackType.h"
#include "viewmodel/playback/VellumbarUpdater.h"
#include "viewmodel/playback/ViewUnit.h"
#include "viewmodel/ports/ListSelection.h"

#include <exception>

namespace Corvane::ViewModel::Playback {

using Common::MediaType;
using Common::PlaybackCommand;
using Common::PlaybackType;
using Common::ResourceType;
using Common::UnitLocation;
using Common::UnitType;
using Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem;

namespace {

// The episode page's list of the podcast's episodes; empty without a page.
QList<std::shared_ptr<Types::Base::BroadcastBaseItem>> episodeListOf(const EpisodePageStateModel* state)
{
    // The state, its view data and the list can each be null, so they are tested in this order.
    if (!state || !state->InternalListViewData() || !state->InternalListViewData()->Data())
        return {};
    return *state->InternalListViewData()->Data();
}

// Gives an empty string for a null item, an item of another type and an entry without an episode,
// so a caller must not treat an empty uid as a match.
QString episodeUidAt(const std::shared_ptr<Types::Base::BroadcastBaseItem>& item)
{
    const auto episode = std::dynamic_pointer_cast<BroadcastPodcastEpisodeDetailListItem>(item);
    return episode && episode->episode ? episode->episode->episodeUID : QString();
}

// State0 and State100 both give false; the layout methods test State100 separately.
bool isPartialContent(EpisodePlayback::ContentStates state)
{
    using State = EpisodePlayback::ContentStates;
    return state == State::State25 || state == State::State50 || state == State::State75;
}

} // namespace

// The page state model and the navigation may be null and are tested before use. The other
// collaborators are references and are used without a test. The page's layout model is created
// here, so the layout methods can rely on it.
EpisodePlayback::EpisodePlayback(ResourcePlaybackType& resourcePlaybackType, PlaybackStates& playbackStates,
                                 Modules::Request::RequestControllerModule& requestController,
                                 EpisodePageStateModel* episodePageStateModel, PageNavigationViewModel* pageNavigation,
                                 VellumbarUpdater& vellumbarUpdater,
                                 Modules::Playback::PlayerComponent& playerComponent)
    : resourcePlaybackType(resourcePlaybackType), playbackStates(playbackStates), requestController(requestController),
      episodePageStateModel(episodePageStateModel), pageNavigation(pageNavigation),
      episodePageUIElements(std::make_unique<EpisodePageUIElementsModel>()), vellumbarUpdater(vellumbarUpdater),
      playerComponent(playerComponent)
{
}

// Defaulted here, where EpisodePageUIElementsModel is a complete type, as the smart pointer needs
// to delete it.
EpisodePlayback::~EpisodePlayback() = default;

// Fills one unit from an episode view. A view without data, podcast or episode is logged and
// leaves the unit as it was, because the check comes before the clearing.
void EpisodePlayback::SetUnitData(const Episode& episodeView, UnitLocation unitLocation)
{
    if (!episodeView || !episodeView->data || !episodeView->data->podcast || !episodeView->data->episode) {
        Platform::diagnosticLog(QStringLiteral("An episode without data, podcast or episode was not shown"));
        return;
    }
    const auto& podcast = *episodeView->data->podcast;
    const auto& episode = *episodeView->data->episode;
    // A location other than HEADER and FOOTER selects the playing unit.
    ViewUnit& unit = unitLocation == UnitLocation::HEADER ? *playbackStates.HeaderUnit()
        : unitLocation == UnitLocation::FOOTER            ? *playbackStates.FooterUnit()
                                                          : *playbackStates.PlayingUnit();
    // Clearing has to come first, or it would undo the values set below.
    PlaybackHelper::ClearUnit(unit);
    unit.SetUnitType(Common::UnitType::EPISODE);
    // The comparison is case-sensitive: "audio" gives AUDIO, while "Audio" or an empty text gives
    // UNKNOWN.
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
    // A video in the footer gets neither previous nor next, even if the view enables them. The
    // same video in the header, or an audio episode in the footer, takes both flags from the view.
    const bool footerVideo = unitLocation == UnitLocation::FOOTER && episode.mediaType == QLatin1String("video");
    unit.SetIsPreviousEnabled(!footerVideo && episodeView->isPreviousEnabled);
    unit.SetIsNextEnabled(!footerVideo && episodeView->isNextEnabled);
    unit.SetIsClear(false);
    // The playing unit's covers are not passed to the updater.
    if (unitLocation == UnitLocation::HEADER || unitLocation == UnitLocation::FOOTER)
        vellumbarUpdater.SetCovers(unit.CoverMain(), unit.CoverAdditional());
}

// Chooses between the single and the dual layout. The dual one needs an episode that is really
// playing and belongs to the header's podcast but is not the header's episode. It does not
// suspend, so the layout is set by the time the call returns.
QCoro::Task<> EpisodePlayback::SetDualEpisodesStates(ContentStates newContentState)
{
    try {
        // State0 keeps the last content state, so a caller can have the layout worked out again
        // without knowing the current state.
        if (newContentState != ContentStates::State0)
            contentState = newContentState;
        const ViewUnit& playing = *playbackStates.PlayingUnit();
        const ViewUnit& header = *playbackStates.HeaderUnit();
        using State = Platform::MediaPlayer::State;
        const State session = playerComponent.CurrentPlayer().state();
        // The component's own state goes to STOPPED at once on a stop; the pipeline reports its
        // pause only later.
        const Common::ShadowPlayerState component = playerComponent.CurrentPlaybackState();
        // Both sides must agree. Just after a stop the pipeline may still report Playing while the
        // component is already STOPPED; the result is then false and the single layout is used.
        const bool sessionPlays = (session == State::Opening || session == State::Buffering
                                   || session == State::Playing)
            && (component == Common::ShadowPlayerState::CONNECTING || component == Common::ShadowPlayerState::BUFFERING
                || component == Common::ShadowPlayerState::PLAYING);
        // With podcast P, episode A playing and episode B in the header give the dual layout; A in
        // both, or a header episode of another podcast, gives the single one.
        if (playbackStates.IsEpisodePlaying() && sessionPlays
            && PlaybackStates::AreUnitsEqualsByAdditionalUid(playing, header)
            && !PlaybackStates::AreUnitsEqualsByItemUid(playing, header))
            SetDualEpisodeView(contentState);
        else
            SetSingleEpisodeView(contentState);
    } catch (...) {
        // The exception ends here, so a failed layout change does not break off the playback flow
        // that awaits this method.
        Platform::diagnosticLog(QStringLiteral("EpisodePlayback: SetDualEpisodesStates() - error..."),
                                Platform::exceptionText(std::current_exception()));
    }
    co_return;
}

// Shows the selected episode alone. At State100 its description and the extra margin are visible;
// at State25, State50 and State75 only its name and date are.
void EpisodePlayback::SetSingleEpisodeView(ContentStates state)
{
    EpisodePageUIElementsModel& ui = *episodePageUIElements;
    const bool full = state == ContentStates::State100;
    if (full || isPartialContent(state)) {
        ui.SetSelectedEpisodeNameAreaVisibility(true);
        ui.SetSelectedEpisodePubDateVisibility(true);
        ui.SetSelectedEpisodeDescriptionVisibility(full);
        ui.SetSelectedEpisodeDescriptionMaxLines(3);
        ui.SetAdditionalMarginVisibility(full);
    }
    // Runs for every state, so the played episode's texts disappear even when the state leaves the
    // selected episode's texts unchanged.
    ui.SetPlayedEpisodeNameAreaVisibility(false);
    ui.SetPlayedEpisodePubDateVisibility(false);
    ui.SetPlayedEpisodeDescriptionVisibility(false);
    ui.SetPlayedEpisodeDescriptionMaxLines(3);
}

// Shows both episodes. At State100 both dates and one line of the selected description fit in; in
// the partial states only the two names remain.
void EpisodePlayback::SetDualEpisodeView(ContentStates state)
{
    EpisodePageUIElementsModel& ui = *episodePageUIElements;
    const bool full = state == ContentStates::State100;
    // A state that is neither full nor partial leaves the previous layout standing.
    if (!full && !isPartialContent(state))
        return;
    ui.SetSelectedEpisodeNameAreaVisibility(true);
    ui.SetSelectedEpisodePubDateVisibility(full);
    ui.SetSelectedEpisodeDescriptionVisibility(full);
    // Outside State100 the description is hidden, and its count goes back to 3.
    ui.SetSelectedEpisodeDescriptionMaxLines(full ? 1 : 3);
    ui.SetAdditionalMarginVisibility(false);
    ui.SetPlayedEpisodeNameAreaVisibility(true);
    ui.SetPlayedEpisodePubDateVisibility(full);
    ui.SetPlayedEpisodeDescriptionVisibility(false);
    ui.SetPlayedEpisodeDescriptionMaxLines(3);
}

// Selects the playing episode in the page's list or grid and scrolls to it. It reads the playing
// unit, so that unit must be set before the call.
QCoro::Task<> EpisodePlayback::LinkSelectedItem()
{
    EpisodePageUIElementsModel& ui = *episodePageUIElements;
    ui.SetIsItemLinkinActive(false);
    const QString playingUid = playbackStates.PlayingUnit()->ItemUid();
    // This is a copy of the list, so the loop keeps its bounds even if selecting an item makes the
    // page replace its data.
    const auto episodes = episodeListOf(episodePageStateModel);
    for (qsizetype i = 0; i < episodes.size(); ++i) {
        // The test for an empty uid matters because entries without an episode give an empty uid
        // too and would match when nothing is playing.
        if (episodeUidAt(episodes.at(i)) != playingUid || playingUid.isEmpty())
            continue;
        // The layout setting decides which control is used: "List" means the list view, any other
        // value the grid.
        Ports::ListSelection* list = Common::ApplicationSettings::LayoutStyle() == QLatin1String("List")
            ? ui.EpisodeItemsListView()
            : ui.EpisodeItemsGridView();
        // Without the control there is nothing to select, but the flag below is still set back to
        // true.
        if (!list)
            break;
        list->ScrollIntoView(int(i));
        // The loop goes on after a match, so with a repeated uid the last entry stays selected.
        list->SetSelectedIndex(int(i));
    }
    ui.SetIsItemLinkinActive(true);
    co_return;
}

void EpisodePlayback::ClearRemainedTimeForPlayback()
{
    for (ViewUnit* unit : {playbackStates.FooterUnit(), playbackStates.HeaderUnit(), playbackStates.PlayingUnit()}) {
        // Units holding something other than an episode keep their time.
        if (unit->UnitType() == UnitType::EPISODE)
            unit->SetRemainingTime(0);
    }
}

void EpisodePlayback::SetCoexistenceWithFooter(bool coexistence)
{
    playbackStates.SetCoexistenceWithFooter(coexistence);
}

// Hands the download record to the player component. The record is null when the request brought
// none, and it is passed on like that.
QCoro::Task<> EpisodePlayback::StartPlayEpisode(EpisodeDownload episodeDownloadData)
{
    co_await playerComponent.SwitchThePlayback(PlaybackType::EPISODE, PlaybackCommand::PLAY, nullptr,
                                               std::move(episodeDownloadData), nullptr);
}

// The two ids are unused: the stop is addressed by the playback type alone. The remaining times
// are reset only after the switch has finished.
QCoro::Task<> EpisodePlayback::StopPlayEpisode(QString, QString)
{
    co_await playerComponent.SwitchThePlayback(PlaybackType::EPISODE, PlaybackCommand::STOP, nullptr, nullptr, nullptr);
    ClearRemainedTimeForPlayback();
}

// Asks the server for the episode's download record. The result is null when no answer came or
// when the answer holds an item of another type.
QCoro::Task<EpisodePlayback::EpisodeDownload> EpisodePlayback::GetEpisodeForDownload(QString episodeUid)
{
    const auto answer = co_await requestController.SendItemRequest(
        std::move(episodeUid), QStringLiteral("episode_download"), QStringLiteral("episode"),
        QStringLiteral("subpodcast"), -1);
    if (!answer)
        co_return EpisodeDownload();
    co_return std::dynamic_pointer_cast<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>(
        answer->BroadcastItem);
}

// Does nothing without page navigation.
QCoro::Task<> EpisodePlayback::SpawnIntoFooter()
{
    if (pageNavigation)
        co_await pageNavigation->SpawnViewExecute(QStringLiteral("episode"), QStringLiteral("footer"));
}

// Toggles playback for the header's episode. A playing episode is stopped first, and the header's
// episode then starts if the playing one was from another podcast or the call came from next or
// previous.
QCoro::Task<> EpisodePlayback::HeaderPlayPauseButtonClick(bool calledFromNextPrev)
{
    ViewUnit& header = *playbackStates.HeaderUnit();
    if (header.UnitType() != UnitType::EPISODE)
        co_return;
    bool startEpisodePlayback = true;
    if (playbackStates.IsEpisodePlaying()) {
        ViewUnit& playing = *playbackStates.PlayingUnit();
        // Compared before the playing unit is cleared below, which would lose the podcast id. The
        // test is by podcast: while episode A of a podcast plays, a click on the header's episode
        // B of the same podcast only stops A.
        startEpisodePlayback = !PlaybackStates::AreUnitsEqualsByAdditionalUid(playing, header);
        co_await StopPlayEpisode(playing.ItemUid(), playing.AdditionalUid());
        PlaybackHelper::ClearUnit(*playbackStates.PlayingUnit());
    }
    // Next and previous usually stay within one podcast, where the comparison gives false; the
    // flag makes the new episode start all the same.
    if (startEpisodePlayback || calledFromNextPrev) {
        auto record = co_await GetEpisodeForDownload(header.ItemUid());
        // The playing unit is set before the player starts, so it already names the new episode
        // while the player changes state.
        PlaybackHelper::CopyUnits(header, *playbackStates.PlayingUnit(), UnitLocation::HEADER, UnitLocation::PLAYING,
                                  false, false);
        co_await StartPlayEpisode(std::move(record));
        co_await SpawnIntoFooter();
        PlaybackHelper::ClearUnit(*playbackStates.FooterUnit());
        resourcePlaybackType.SetPlaybackResourceType(ResourceType::EPISODE);
    }
    // A plain stop gets here as well, so the footer is hidden after either outcome.
    playbackStates.SetIsFooterVisible(false);
    SetCoexistenceWithFooter(false);
}

// Lets the header take precedence: with an item in the header the footer is hidden and cleared,
// and with an empty header it is shown.
void EpisodePlayback::ApplyFooterRule()
{
    if (!playbackStates.HeaderUnit()->ItemUid().isEmpty()) {
        playbackStates.SetIsFooterVisible(false);
        PlaybackHelper::ClearUnit(*playbackStates.FooterUnit());
    } else {
        playbackStates.SetIsFooterVisible(true);
    }
}

// Stops the playing episode if there is one, and otherwise starts the footer's. One call never
// does both.
QCoro::Task<> EpisodePlayback::FooterPlayPauseStopButtonClick()
{
    ViewUnit& footer = *playbackStates.FooterUnit();
    if (footer.UnitType() != UnitType::EPISODE)
        co_return;
    if (playbackStates.IsSomethingPlaying() && playbackStates.IsEpisodePlaying()) {
        const ViewUnit& playing = *playbackStates.PlayingUnit();
        co_await StopPlayEpisode(playing.ItemUid(), playing.AdditionalUid());
        PlaybackHelper::ClearUnit(*playbackStates.PlayingUnit());
        // The rule sets the footer's visibility, which the next line reads, so the order matters.
        ApplyFooterRule();
        SetCoexistenceWithFooter(playbackStates.IsFooterVisible());
        co_return;
    }
    auto record = co_await GetEpisodeForDownload(footer.ItemUid());
    // Must come before ApplyFooterRule(), which may clear the footer unit that is copied here.
    PlaybackHelper::CopyUnits(footer, *playbackStates.PlayingUnit(), UnitLocation::FOOTER, UnitLocation::PLAYING, false,
                              false);
    co_await StartPlayEpisode(std::move(record));
    co_await SpawnIntoFooter();
    ApplyFooterRule();
    resourcePlaybackType.SetPlaybackResourceType(ResourceType::EPISODE);
    SetCoexistenceWithFooter(playbackStates.IsFooterVisible());
}

// Plays an episode chosen in a list. A view is built from the list item, completed with the
// server's podcast where possible, put into the footer unit and copied from there into the playing
// unit.
QCoro::Task<> EpisodePlayback::ContextEpisodePlayClick(EpisodeItem broadcastEpisodeItem)
{
    if (!broadcastEpisodeItem || !broadcastEpisodeItem->episode) {
        Platform::diagnosticLog(QStringLiteral("A list's episode without its episode was not played"));
        co_return;
    }
    // The reference stays valid across the awaits, because the item is a by-value parameter and
    // lives in the coroutine's frame.
    const auto& episode = broadcastEpisodeItem->episode;
    auto view = std::make_shared<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView>();
    view->data = std::make_shared<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeViewData>();
    view->data->podcast = std::make_shared<Types::Podcast::Podcast::BroadcastPodcastPodcast>();
    // Without the server's podcast view the playing unit still belongs to the episode's podcast:
    // the episode page shows it beside another selected episode of that podcast.
    view->data->podcast->podcastUID = episode->podcastUID;
    view->data->episode = episode;
    // The podcast built above, which has only its uid, is replaced only if the answer really
    // contains one; otherwise playback goes on with it.
    if (pageNavigation) {
        const auto navigation = co_await pageNavigation->SpawnViewEpisodeExecute(episode->podcastUID);
        if (navigation && navigation->answer
            && navigation->answer->IsSingleViewPresent<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>()) {
            // The static cast relies on the type check in the condition above.
            const auto podcastView =
                std::static_pointer_cast<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>(
                    navigation->answer->BroadcastSingleViewAnswer);
            if (podcastView->data && podcastView->data->podcast)
                view->data->podcast = podcastView->data->podcast;
        }
    }
    SetUnitData(view, UnitLocation::FOOTER);
    PlaybackHelper::CopyUnits(*playbackStates.FooterUnit(), *playbackStates.PlayingUnit(), UnitLocation::FOOTER,
                              UnitLocation::PLAYING, false, false);
    auto record = co_await GetEpisodeForDownload(episode->episodeUID);
    co_await StartPlayEpisode(std::move(record));
    co_await SpawnIntoFooter();
    // Both this call and the layout call below read the playing unit, so they follow the copy and
    // the start.
    co_await LinkSelectedItem();
    playbackStates.SetIsFooterVisible(false);
    SetCoexistenceWithFooter(false);
    // Passing the stored state keeps the content state and only repeats the choice between single
    // and dual.
    co_await SetDualEpisodesStates(contentState);
    resourcePlaybackType.SetPlaybackResourceType(ResourceType::EPISODE);
}

// The item is unused: whatever episode is playing gets stopped. The playing unit is not cleared
// here, so LinkSelectedItem() can still use its uid to select the stopped episode.
QCoro::Task<> EpisodePlayback::ContextEpisodeStopClick(EpisodeItem)
{
    const ViewUnit& playing = *playbackStates.PlayingUnit();
    co_await StopPlayEpisode(playing.ItemUid(), playing.AdditionalUid());
    playbackStates.SetIsFooterVisible(false);
    SetCoexistenceWithFooter(playbackStates.IsFooterVisible());
    co_await LinkSelectedItem();
    co_await SetDualEpisodesStates(contentState);
}

// Moves to the given episode. On the play page it goes into the header, elsewhere into the footer,
// and playback starts only on request; without it the unit is merely filled.
QCoro::Task<> EpisodePlayback::EpisodeNextPreviouse(Episode view, bool currentPageIsPlayPage,
                                                    bool immediatelyStartToPlay)
{
    if (!view || !view->data || !view->data->podcast || !view->data->episode) {
        Platform::diagnosticLog(QStringLiteral("The next or previous episode came without data or episode"));
        co_return;
    }
    if (episodePageStateModel) {
        episodePageStateModel->SetSingleEpisodeData(view);
        const auto episodes = episodeListOf(episodePageStateModel);
        // The first match sets the playing index. If the episode is not in the list, the index
        // stays as it was.
        for (qsizetype i = 0; i < episodes.size(); ++i) {
            if (episodeUidAt(episodes.at(i)) == view->data->episode->episodeUID) {
                episodePageStateModel->SetPlayingEpisodeIndex(int(i));
                break;
            }
        }
    }
    if (currentPageIsPlayPage) {
        SetUnitData(view, UnitLocation::HEADER);
        // The flag true makes the header start the new episode even if one of the same podcast was
        // playing.
        if (immediatelyStartToPlay)
            co_await HeaderPlayPauseButtonClick(true);
        co_return;
    }
    SetUnitData(view, UnitLocation::FOOTER);
    if (!immediatelyStartToPlay)
        co_return;
    // The footer is shown before the start; the click handler then sets its visibility again by
    // the footer rule.
    playbackStates.SetIsFooterVisible(true);
    SetCoexistenceWithFooter(true);
    co_await FooterPlayPauseStopButtonClick();
}

// Stops a playing video episode and returns true once the stop has finished. Audio episodes, other
// unit types and a video that is not in progress are left alone and give false.
QCoro::Task<bool> EpisodePlayback::CheckForVideoPlaybackStopNecessity()
{
    const ViewUnit& playing = *playbackStates.PlayingUnit();
    // The media type is read from the unit's status, not from the content type that SetUnitData()
    // puts on the unit itself.
    if (playing.UnitType() != UnitType::EPISODE || playing.UnitStatus()->MediaType() != MediaType::VIDEO
        || !playing.UnitStatus()->IsPlayingInProgress())
        co_return false;
    co_await StopPlayEpisode(playing.ItemUid(), playing.AdditionalUid());
    co_return true;
}

} // namespace Corvane::ViewModel::Playback
