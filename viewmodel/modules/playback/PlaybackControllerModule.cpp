/*
 * Routes play, stop and next or previous commands from pages, the footer and media keys to the
 * radio, episode or local flow that fits the unit concerned. Three units in the shared playback
 * states steer this: the playing one, the header's and the footer's. ActivateModule must run
 * first, as it builds the player component, the states and the flows that work on them.
 * ShowHideFooter brings the header and footer in line with the active page and what plays, and the
 * commands read their target from those units.
 */
#include "viewmodel/modules/playback/PlaybackControllerModule.h"

#include "api/events/XmppManager.h"
#include "platform/async/FireAndForget.h"
#include "types/Base/BroadcastAnswer.h"
#include "types/Local/BroadcastLocalListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Requests/CommonParameters.h"
#include "viewmodel/ActivePageModel.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/NavigationControllerModule.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/PageNavigationViewModel.h"
#include "viewmodel/modules/playback/CustomSmtcWorker.h"
#include "viewmodel/modules/playback/PlayerComponent.h"
#include "viewmodel/modules/playback/VideoElementsBox.h"
#include "viewmodel/modules/request/RequestControllerModule.h"
#include "viewmodel/modules/session/SessionControllerModule.h"
#include "viewmodel/playback/PlaybackHelper.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/VellumbarUpdater.h"
#include "viewmodel/recordingtab/DownloadedEpisodeViewer.h"
#include "viewmodel/recordingtab/RecordNavigationViewModel.h"
#include "viewmodel/recordingtab/RecordedStreamsViewer.h"

namespace Corvane::ViewModel::Modules::Playback {

using Common::ActivePageName;
using Common::MediaType;
using Common::PlaybackCentralIcon;
using Common::RequestType;
using Common::ResourceType;
using Common::UnitLocation;
using Common::UnitType;
using Platform::MediaControls;
using ViewModel::Playback::LocalPlayback;
using ViewModel::Playback::PlaybackHelper;
using ViewModel::Playback::PlaybackStates;
using ViewModel::Playback::RadioPlayback;
using ViewModel::Playback::ResourcePlaybackType;
using ViewModel::Playback::VellumbarUpdater;
using ViewModel::Playback::ViewUnit;

PlaybackControllerModule::PlaybackControllerModule(QObject* parent) : QObject(parent) {}

// The worker is deactivated before the player component, because it works on that component's
// controls and covers. Each pointer is tested since a module that was never activated holds none
// of them, and the video box is also missing when there was no window state.
PlaybackControllerModule::~PlaybackControllerModule()
{
    if (smtcWorker)
        smtcWorker->deactivate();
    if (playerComponent)
        playerComponent->deactivate();
    if (videoElementsBox)
        videoElementsBox->deactivate();
}

// Builds the player, the worker, the states and the flows, or replaces them all when called again.
// The modules and models passed in are kept by address, so they must outlive this module or its
// next activation. The flows are torn down first and built last, since they are given references
// to the states, the bar updater and the player component.
void PlaybackControllerModule::ActivateModule(ActivePageModel& activePageModel,
                                              Session::SessionControllerModule& sessionController,
                                              Request::RequestControllerModule& requestController,
                                              Controller::ControllersOperationModule& controllersController,
                                              FrameNavigatorViewModel& frameNavigatorModel,
                                              NavigationControllerModule& navigationModule,
                                              IStatusUpdater* statusUpdater)
{
    activePage = &activePageModel;
    this->sessionController = &sessionController;
    this->requestController = &requestController;
    frameNavigator = &frameNavigatorModel;
    navigationController = &navigationModule;
    // The old ones go first: the new controls take the bus name they held, and the old worker
    // dies before the controls it works on.
    if (smtcWorker)
        smtcWorker->deactivate();
    smtcWorker.reset();
    if (playerComponent) {
        // The old component's key presses and media ends no longer reach this module.
        disconnect(playerComponent.get(), nullptr, this, nullptr);
        playerComponent->deactivate();
    }
    // The flows hold the old component and states: they go before them.
    radioPlayback.reset();
    episodePlayback.reset();
    localPlayback.reset();
    // The component must be in place before the worker and the flows, which take references from
    // it. On a repeated activation playerChanged goes out while the flows are null and the
    // previous states still stand, so a directly connected handler must not send play commands.
    SetPlayer(
        std::make_shared<PlayerComponent>(sessionController, requestController, controllersController, statusUpdater));
    // Given both the replace event and the player, this is the worker that listens. Its button
    // presses go to the player component, whose signal is connected at the end of this method.
    smtcWorker = std::make_unique<CustomSmtcWorker>(playerComponent->Smtc(), playerComponent->SmtcInfo(),
                                                    &Api::Events::XmppManager::Instance().OnMessageReplaceReceived,
                                                    playerComponent->Covers(), playerComponent.get());
    SetStates(std::make_unique<PlaybackStates>());
    SetVellumbar(std::make_unique<VellumbarUpdater>(activePageModel));
    // Without a window state the box is null: SetVideoBox still retires the old one, and
    // ManageMediaPlayerElements then does nothing.
    SetVideoBox(windowState ? std::make_unique<VideoElementsBox>(*windowState) : nullptr);

    // One object shared by the radio and local flows and read by SmtcCommandButtonClick to route a
    // media key, so it must be made before the flows and live as long as they do.
    resourcePlaybackType = std::make_unique<ResourcePlaybackType>();
    radioPlayback = std::make_unique<RadioPlayback>(*resourcePlaybackType, *playbackStates, sessionController,
                                                    navigationModule.PageNavigation(), *vellumbarUpdater,
                                                    *playerComponent);
    episodePlayback = std::make_unique<ViewModel::Playback::EpisodePlayback>(*playbackStates, *vellumbarUpdater);
    localPlayback = std::make_unique<LocalPlayback>(
        *resourcePlaybackType, *playbackStates, &frameNavigatorModel, navigationModule.RecordNavigation(),
        [this](qint32 fileType) { return FilesListOf(fileType); }, *vellumbarUpdater, *playerComponent);

    // The shared navigation fills the units through this module.
    navigationModule.SetPlaybackUnits(this);

    // A slot cannot await, so each command starts as a detached task. The info that comes with a
    // button is ignored, as the units already tell what to act on. With this module as the context
    // object, Qt drops both connections when the module is destroyed.
    connect(playerComponent.get(),
            qOverload<MediaControls::Button, std::shared_ptr<CustomSmtcInfo>>(&PlayerComponent::OnSmtcButtonPressed),
            this, [this](MediaControls::Button button, std::shared_ptr<CustomSmtcInfo>) {
                Platform::fireAndForget(SmtcCommandButtonClick(button), QStringLiteral("Media key"));
            });
    connect(playerComponent.get(), &PlayerComponent::OnMediaFilePlaybackEnded, this, [this] {
        Platform::fireAndForget(Player_OnMediaFilePlaybackEnded(), QStringLiteral("End of a local file"));
    });
}

// Null means that no list can be had: no navigation module, a view model of another type, a viewer
// that is not there, or a file type outside 1 to 3. Types 1 and 2 share one list.
const RecordingTab::LocalItemsModel* PlaybackControllerModule::FilesListOf(qint32 fileType) const
{
    // Read at each use: the navigation module replaces the recordings page's view model.
    const auto* record = navigationController
        ? dynamic_cast<RecordingTab::RecordNavigationViewModel*>(navigationController->RecordNavigation())
        : nullptr;
    if (!record)
        return nullptr;
    switch (fileType) {
    case 1:
    case 2: return record->RecordedViewer() ? record->RecordedViewer()->MixedFilesList() : nullptr;
    case 3: return record->DownloadedViewer() ? record->DownloadedViewer()->DownloadedFilesList() : nullptr;
    default: return nullptr;
    }
}

// In the three overloads the entity's type picks the flow that fills the unit at the given
// location. The navigation module reaches them through SetPlaybackUnits. A call made before
// activation is dropped, not kept for later.
void PlaybackControllerModule::SetUnitData(std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> station,
                                           UnitLocation location)
{
    if (radioPlayback)
        radioPlayback->SetUnitData(station, location);
}

void PlaybackControllerModule::SetUnitData(
    std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView> episode, UnitLocation location)
{
    if (episodePlayback)
        episodePlayback->SetUnitData(episode, location);
}

void PlaybackControllerModule::SetUnitData(std::shared_ptr<Types::Local::BroadcastLocalSingleFileEntity> file,
                                           UnitLocation location)
{
    if (localPlayback)
        localPlayback->SetUnitData(file, location);
}

// Stops what plays by the route its kind needs and does nothing when nothing plays. It does not
// test playbackStates itself, so a caller must have done that, as the ones in this class do.
QCoro::Task<> PlaybackControllerModule::StopPlaying()
{
    ViewUnit& playing = *playbackStates->PlayingUnit();
    // A copy, so the id handed to the local flow does not depend on the playing unit while the
    // stop is under way.
    const QString uid = playing.ItemUid();
    if (playbackStates->IsRadioPlaying()) {
        co_await radioPlayback->StopPlayRadio(
            std::dynamic_pointer_cast<Types::Radio::BroadcastRadioSingleStationEntity>(playing.SingleView()));
    } else if (playbackStates->IsEpisodePlaying()) {
        // The episode's stop goes straight to the player component, because the episode flow was
        // built without a player.
        co_await playerComponent->SwitchThePlayback(Common::PlaybackType::EPISODE, Common::PlaybackCommand::STOP,
                                                    nullptr, nullptr, nullptr);
    } else if (playbackStates->IsLocalPlaying()) {
        if (playing.MediaContentType() == MediaType::AUDIO)
            co_await localPlayback->StopPlayAudioLocal(uid);
        else
            co_await localPlayback->StopPlayVideoLocal(uid);
    }
}

QCoro::Task<> PlaybackControllerModule::HeaderPlayPauseButtonClick()
{
    if (!playbackStates)
        co_return;
    // Awaited before the header unit is read, so the switch below sees the unit's type as it is
    // after a video may have been stopped.
    co_await localPlayback->CheckForVideoPlaybackStopNecessity();
    auto& states = *playbackStates;
    switch (states.HeaderUnit()->UnitType()) {
    case UnitType::RADIO: co_await radioPlayback->HeaderPlayPauseButtonClick(); break;
    case UnitType::LOCAL:
        // Only another kind of playback is stopped here. When a local file plays, the local flow
        // gets the click with that playback still untouched and decides itself what it means.
        if (states.IsRadioPlaying() || states.IsEpisodePlaying())
            co_await StopPlaying();
        co_await localPlayback->HeaderPlayPauseButtonClick(false);
        break;
    default: break;
    }
}

// ShowHideFooter fills the footer unit from the playing one, so the click goes to the flow of the
// item shown there and, unlike the header's click, no other playback is stopped first.
QCoro::Task<> PlaybackControllerModule::FooterPlayPauseStopButtonClick()
{
    if (!playbackStates)
        co_return;
    switch (playbackStates->FooterUnit()->UnitType()) {
    case UnitType::RADIO: co_await radioPlayback->FooterPlayPauseStopButtonClick(); break;
    case UnitType::LOCAL: co_await localPlayback->FooterPlayPauseStopButtonClick(false); break;
    default: break;
    }
}

// A click on the item that plays only stops it; a click on another one stops the current playback
// and then starts the new one. With station "a" playing, a click on "a" finds equal ids, so start
// is false and the method ends after the stop. A click on "b" leaves start true, so "a" stops and
// "b" starts. Items that are neither stations nor local files are ignored, as are those without a
// stream or file.
QCoro::Task<>
PlaybackControllerModule::ContextPlayPauseButtonClick(std::shared_ptr<Types::Base::BroadcastBaseItem> broadcastItem)
{
    if (!playbackStates || !broadcastItem)
        co_return;
    auto& states = *playbackStates;
    ViewUnit& playing = *states.PlayingUnit();
    if (const auto station = std::dynamic_pointer_cast<Types::Radio::BroadcastRadioListItem>(broadcastItem)) {
        if (!station->stream)
            co_return;
        bool start = true;
        if (states.IsLocalPlaying()) {
            // Audio and video files alike: the file's stop is one and the same.
            co_await localPlayback->StopPlayAudioLocal(playing.ItemUid());
        } else if (states.IsEpisodePlaying()) {
            co_await StopPlaying();
        } else if (states.IsRadioPlaying()) {
            // Compared before the stop is awaited, while the playing unit still describes the old
            // station; afterwards its id may no longer tell whether the same item was clicked.
            start = !PlaybackStates::AreItemsUidEquals(playing.ItemUid(), station->stream->streamUID);
            co_await radioPlayback->ContextStopClick(
                std::dynamic_pointer_cast<Types::Radio::BroadcastRadioSingleStationEntity>(playing.SingleView()));
        }
        if (!start)
            co_return;
        // The radio flow takes a single-station entity, not a list item, so one is built around
        // the item's stream. The currently playing data is optional and set only when the list
        // item has it.
        auto entity = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntity>();
        entity->data = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntityData>();
        entity->data->stream = station->stream;
        if (station->CurrentlyPlaying())
            entity->data->setCurrentlyPlaying(station->CurrentlyPlaying());
        co_await radioPlayback->ContextPlayClick(std::move(entity));
        co_return;
    }
    if (const auto local = std::dynamic_pointer_cast<Types::Local::BroadcastLocalListItem>(broadcastItem)) {
        if (!local->file)
            co_return;
        bool start = true;
        if (states.IsRadioPlaying() || states.IsEpisodePlaying()) {
            co_await StopPlaying();
        } else if (states.IsLocalPlaying()) {
            // As for stations, the comparison has to come before the stop. StopPlaying then picks
            // the audio or video stop from the playing unit's content type.
            start = !PlaybackStates::AreItemsUidEquals(playing.ItemUid(), local->file->fileUID);
            co_await StopPlaying();
        }
        if (!start)
            co_return;
        auto entity = std::make_shared<Types::Local::BroadcastLocalSingleFileEntity>();
        entity->file = local->file;
        co_await localPlayback->ContextPlayClick(std::move(entity));
    }
}

// Stops playback unless the given item is the one that plays. For "radio" the item's own id
// counts, for "podcast" the additional id. If an episode with the additional id "p" plays, a call
// with "p" and "podcast" lets it go on, while "q" stops it. The kind that plays is not tested, so
// "radio" with a different id also stops a local file. Any other broadcast type stops nothing.
QCoro::Task<> PlaybackControllerModule::StopAllPlaybacks(QString itemUid, QString broadcastType)
{
    if (!playbackStates || !playbackStates->IsSomethingPlaying())
        co_return;
    const ViewUnit& playing = *playbackStates->PlayingUnit();
    const bool stop = (broadcastType == QLatin1String("radio") && playing.ItemUid() != itemUid)
        || (broadcastType == QLatin1String("podcast") && playing.AdditionalUid() != itemUid);
    if (stop)
        co_await StopPlaying();
}

// The target follows from the resource type, not from the active page. Both the type and the
// footer's visibility are read once, before the first await, so a press is handled by a single
// view of the state.
QCoro::Task<> PlaybackControllerModule::SmtcCommandButtonClick(MediaControls::Button button)
{
    if (!playbackStates || !resourcePlaybackType)
        co_return;
    const ResourceType resource = resourcePlaybackType->PlaybackResourceType();
    const bool footerVisible = playbackStates->IsFooterVisible();
    switch (button) {
    case MediaControls::Button::Play:
    case MediaControls::Button::Pause:
        switch (resource) {
        case ResourceType::RADIO:
        case ResourceType::EPISODE: co_await HeaderPlayPauseButtonClick(); break;
        case ResourceType::FOOTER: co_await FooterPlayPauseStopButtonClick(); break;
        // The local type does not tell which unit holds the file, so the footer's visibility
        // decides: the footer when it shows, otherwise the header.
        case ResourceType::LOCAL:
            if (footerVisible)
                co_await FooterPlayPauseStopButtonClick();
            else
                co_await HeaderPlayPauseButtonClick();
            break;
        default: break;
        }
        break;
    case MediaControls::Button::Next:
    case MediaControls::Button::Previous: {
        const RequestType direction = button == MediaControls::Button::Next ? RequestType::NAVIGATE_NEXT
                                                                            : RequestType::NAVIGATE_PREVIOUS;
        switch (resource) {
        case ResourceType::RADIO:
            co_await NavigateNextPreviouse(direction, QStringLiteral("radio"), false, true, true);
            break;
        case ResourceType::EPISODE:
            co_await NavigateNextPreviouse(direction, QStringLiteral("episode"), false, true, true);
            break;
        case ResourceType::FOOTER:
            co_await NavigateNextPreviouse(direction, QStringLiteral("footer"), true, false, true);
            break;
        case ResourceType::LOCAL:
            // The two flags are opposites. With the footer visible they are true and false, so the
            // step starts from the footer's file; with it hidden they are false and true, so it
            // starts from the header's file on its play page.
            co_await NavigateNextPreviouse(direction, QStringLiteral("local"), footerVisible, !footerVisible, true);
            break;
        default: break;
        }
        break;
    }
    default: break;
    }
}

// Steps from the footer's or the header's unit to its neighbour. For radio and episode units the
// server is asked for it, by direction, broadcast type and resource. For a local file no request
// is sent: the local flow gets the current file and the direction.
QCoro::Task<> PlaybackControllerModule::NavigateNextPreviouse(RequestType navigationDirection, QString resource,
                                                              bool callFromFooter, bool currentPageIsPlayPage,
                                                              bool immediatelyStartToPlay)
{
    if (!playbackStates)
        co_return;
    const ViewUnit& unit = callFromFooter ? *playbackStates->FooterUnit() : *playbackStates->HeaderUnit();
    switch (unit.UnitType()) {
    case UnitType::RADIO:
    case UnitType::EPISODE: {
        auto parameters = std::make_shared<Types::Requests::CommonParameters>();
        parameters->RequestType = navigationDirection;
        parameters->BroadcastType = PlaybackHelper::GetBroadcastType(unit);
        parameters->Resource = resource;
        const auto answer = co_await requestController->SendCommonRequest(sessionController->DiscoveredServers(),
                                                                          sessionController->SessionData(),
                                                                          sessionController->GeoData(), parameters);
        // The states are tested again because the request suspends this method and the member may
        // have changed by the time the answer arrives. Without an answer the current playback is
        // left alone.
        if (!answer || !playbackStates)
            co_return;
        if (const auto station = std::dynamic_pointer_cast<Types::Radio::BroadcastRadioSingleStationEntity>(
                answer->BroadcastSingleViewAnswer))
            co_await radioPlayback->RadioNextPreviouse(station, currentPageIsPlayPage, immediatelyStartToPlay);
        break;
    }
    case UnitType::LOCAL:
        if (const auto file = std::dynamic_pointer_cast<Types::Local::BroadcastLocalSingleFileEntity>(
                unit.SingleView()))
            co_await localPlayback->LocalNextPreviouse(file, navigationDirection, currentPageIsPlayPage,
                                                       immediatelyStartToPlay);
        break;
    default: break;
    }
}

// Repeats the ended file or moves on to the next one. On the local file's page the file is taken
// from the header unit, elsewhere from the footer's, and playPage carries the same choice on to
// the flow. If that unit holds no local file, nothing happens.
QCoro::Task<> PlaybackControllerModule::Player_OnMediaFilePlaybackEnded()
{
    if (!playbackStates || !activePage)
        co_return;
    const bool playPage = activePage->ActivePage() == ActivePageName::SINGLE_LOCAL;
    const ViewUnit& unit = playPage ? *playbackStates->HeaderUnit() : *playbackStates->FooterUnit();
    const auto file = std::dynamic_pointer_cast<Types::Local::BroadcastLocalSingleFileEntity>(unit.SingleView());
    if (!file)
        co_return;
    // In state 1 the file is started again by the same click its own button would make. In other
    // states the next file is asked for, with immediate start.
    if (playerComponent->RepeatState() == 1) {
        if (playPage)
            co_await HeaderPlayPauseButtonClick();
        else
            co_await FooterPlayPauseStopButtonClick();
        co_return;
    }
    co_await localPlayback->LocalNextPreviouse(file, RequestType::NAVIGATE_NEXT, playPage, true);
}

// Opens the page of the item in the footer. A station needs a request through the page navigation
// first; a local file needs none, since the footer unit already holds the whole entity.
QCoro::Task<> PlaybackControllerModule::SpawnFromFooter(CorvaneViewModel* corvaneViewModel)
{
    if (!corvaneViewModel || !playbackStates || !frameNavigator)
        co_return;
    const ViewUnit& footer = *playbackStates->FooterUnit();
    switch (footer.UnitType()) {
    case UnitType::RADIO: {
        auto* pages = navigationController ? navigationController->PageNavigation() : nullptr;
        if (!pages)
            co_return;
        const auto navigation = co_await pages->SpawnViewExecute(QStringLiteral("footer"), QStringLiteral("radio"));
        // The page is opened only when the answer really holds a station, so a failed or different
        // answer leaves the user on the current page.
        if (navigation && navigation->answer
            && navigation->answer->IsSingleViewPresent<Types::Radio::BroadcastRadioSingleStationEntity>())
            frameNavigator->NavigateTo(QStringLiteral("SingleRadioPage"), QVariant::fromValue(*navigation));
        break;
    }
    case UnitType::LOCAL: {
        const auto file = std::dynamic_pointer_cast<Types::Local::BroadcastLocalSingleFileEntity>(footer.SingleView());
        if (!file)
            co_return;
        NavigationTuple navigation;
        navigation.viewModel = corvaneViewModel;
        navigation.answer = std::make_shared<Types::Base::BroadcastAnswer>();
        navigation.answer->BroadcastSingleViewAnswer = file;
        navigation.pageKind = QStringLiteral("SINGLE_LOCAL");
        // The variant holds its own copy of the tuple, so the local variable may end with this
        // block while the answer stays alive through its shared pointer.
        frameNavigator->NavigateTo(QStringLiteral("SingleLocalPage"), QVariant::fromValue(navigation));
        break;
    }
    default: break;
    }
}

// The component is shared, so the old one can outlive this assignment. That is why ActivateModule
// disconnects and deactivates it beforehand instead of counting on its destruction here.
void PlaybackControllerModule::SetPlayer(std::shared_ptr<PlayerComponent> value)
{
    playerComponent = std::move(value);
    Q_EMIT playerChanged();
}

void PlaybackControllerModule::SwitchRepeatOption()
{
    if (playerComponent)
        playerComponent->SwitchRepeatOption();
}

void PlaybackControllerModule::MuteUnmutePlayback()
{
    if (!playerComponent)
        return;
    // The flag is read from the current player itself, so the toggle is right even if something
    // else changed the mute state.
    Platform::MediaPlayer& player = playerComponent->CurrentPlayer();
    player.setMuted(!player.isMuted());
}

// The old states live until this method returns, that is, until after the signal. Listeners
// connected directly can thus move to the new object before the one they still point to is
// destroyed. SetVellumbar and SetVideoBox keep the same order.
void PlaybackControllerModule::SetStates(std::unique_ptr<PlaybackStates> value)
{
    const auto previous = std::move(playbackStates);
    playbackStates = std::move(value);
    Q_EMIT statesChanged();
}

void PlaybackControllerModule::SetVellumbar(std::unique_ptr<VellumbarUpdater> value)
{
    const auto previous = std::move(vellumbarUpdater);
    vellumbarUpdater = std::move(value);
    Q_EMIT vellumbarChanged();
}

void PlaybackControllerModule::SetVideoBox(std::unique_ptr<VideoElementsBox> value)
{
    // Deactivated before the swap because the old box still exists while the signal is handled,
    // and by then only the new one should act. A null value simply leaves the module without a
    // box.
    if (videoElementsBox)
        videoElementsBox->deactivate();
    const auto previous = std::move(videoElementsBox);
    videoElementsBox = std::move(value);
    Q_EMIT videoBoxChanged();
}

// Decides from the active page and the playing unit whether the footer shows, and copies the
// playing unit to where it is displayed. The header takes it when the page is that item's own, the
// footer otherwise. Call it after the page or the playback has changed; the icons and video
// elements are refreshed at its end.
void PlaybackControllerModule::ShowHideFooter()
{
    if (!playbackStates || !activePage)
        return;
    auto& states = *playbackStates;
    ViewUnit& playing = *states.PlayingUnit();
    ViewUnit& header = *states.HeaderUnit();
    ViewUnit& footer = *states.FooterUnit();
    const bool plays = playing.IsPlaying();
    // With the flag set, a footer that already holds the playing item gets only its state. If "b"
    // plays and the footer holds "a", stateOnly is false and the whole unit is copied; if the
    // footer holds "b", it is true. Without the flag the copy is always whole.
    const auto intoFooter = [&](bool stateOnlyWhenHeld) {
        const bool stateOnly = stateOnlyWhenHeld && footer.ItemUid() == playing.ItemUid();
        PlaybackHelper::CopyUnits(playing, footer, UnitLocation::PLAYING, UnitLocation::FOOTER, false, stateOnly);
    };

    switch (activePage->ActivePage()) {
    case ActivePageName::SINGLE_RADIO:
    case ActivePageName::SINGLE_LOCAL: {
        // The local page always takes the whole unit. The station's page refreshes only the state
        // of a header that holds the playing station, and likewise of a footer that already holds
        // the item.
        const bool fullCopy = activePage->ActivePage() == ActivePageName::SINGLE_LOCAL;
        if (plays && playing.ItemUid() == header.ItemUid()) {
            PlaybackHelper::CopyUnits(playing, header, UnitLocation::PLAYING, UnitLocation::HEADER, false, !fullCopy);
            states.SetIsFooterVisible(false);
        } else if (plays) {
            intoFooter(!fullCopy);
            states.SetIsFooterVisible(true);
        } else {
            states.SetIsFooterVisible(false);
        }
        break;
    }
    case ActivePageName::EPISODE:
        // The footer stays hidden if the page's own podcast plays. The additional id is compared,
        // so another episode of the same podcast counts as well.
        if (!states.IsSomethingPlaying()
            || (states.IsEpisodePlaying() && PlaybackStates::AreUnitsEqualsByAdditionalUid(playing, header))) {
            states.SetIsFooterVisible(false);
        } else {
            intoFooter(false);
            states.SetIsFooterVisible(true);
        }
        break;
    case ActivePageName::PODCAST:
        // The header is cleared whether or not something plays, so on this page the footer is the
        // only place that can show the playing item.
        PlaybackHelper::ClearUnit(header);
        if (plays)
            intoFooter(false);
        states.SetIsFooterVisible(plays);
        break;
    default:
        if (plays) {
            intoFooter(true);
            states.SetIsFooterVisible(true);
            PlaybackHelper::ClearUnit(header);
            // The covers are read from the footer unit, so this has to follow the copy above;
            // earlier, they would be those of the previous item.
            if (vellumbarUpdater)
                vellumbarUpdater->SetCovers(footer.CoverMain(), footer.CoverAdditional());
        } else {
            // Once such a page is shown with nothing playing, the stopped item is forgotten and
            // the bar's covers are emptied with it.
            PlaybackHelper::ClearUnit(playing);
            states.SetIsFooterVisible(false);
            if (vellumbarUpdater)
                vellumbarUpdater->SetCovers({}, {});
        }
        break;
    }
    // These three steps come last because they read the units and the footer visibility settled by
    // the switch above.
    SetCoexistenceWithFooter(states.IsFooterVisible());
    SetCentrallPlayPauseStopIcons();
    ManageMediaPlayerElements();
}

void PlaybackControllerModule::SetCoexistenceWithFooter(bool coexistence)
{
    if (playbackStates)
        playbackStates->SetCoexistenceWithFooter(coexistence);
}

void PlaybackControllerModule::SetCentrallPlayPauseStopIcons()
{
    if (!playbackStates || !activePage)
        return;
    auto& states = *playbackStates;
    ViewUnit& playing = *states.PlayingUnit();
    ViewUnit& header = *states.HeaderUnit();
    ViewUnit& footer = *states.FooterUnit();
    // The units' own player state decides here, clear or not.
    const bool headerPlays = header.UnitStatus()->IsPlayingInProgress();
    const bool footerPlays = footer.UnitStatus()->IsPlayingInProgress();

    switch (activePage->ActivePage()) {
    case ActivePageName::SINGLE_RADIO:
    case ActivePageName::SINGLE_LOCAL:
        header.SetCentralIcon(headerPlays ? PlaybackCentralIcon::PAUSE : PlaybackCentralIcon::PLAY);
        // On these pages the footer's icon is changed only when the footer's unit plays and the
        // header's does not; in every other case it keeps the icon it had.
        if (!headerPlays && footerPlays)
            footer.SetCentralIcon(PlaybackCentralIcon::STOP);
        break;
    case ActivePageName::EPISODE: {
        // All three conditions are needed: the playing unit is an episode, it is in progress, and
        // it belongs to the header's podcast. A paused episode therefore gives the play icon.
        const bool samePodcastPlays = playing.UnitType() == Common::UnitType::EPISODE
            && playing.UnitStatus()->IsPlayingInProgress() && playing.AdditionalUid() == header.AdditionalUid();
        header.SetCentralIcon(samePodcastPlays ? PlaybackCentralIcon::PAUSE : PlaybackCentralIcon::PLAY);
        break;
    }
    default: footer.SetCentralIcon(footerPlays ? PlaybackCentralIcon::PAUSE : PlaybackCentralIcon::PLAY); break;
    }
    states.SetIsHeaderContainsPlayingUnits(IsViewContainsPlayingUnit(playing, header));
    states.SetIsFooterContainsPlayingUnits(IsViewContainsPlayingUnit(playing, footer));
}

// Radio and local units match by item id, episodes by additional id. If episode "e1" of podcast
// "p" plays, a header with "e2" of "p" still counts as holding the playing unit. When nothing
// plays the result is false, even for two equal units.
bool PlaybackControllerModule::IsViewContainsPlayingUnit(const ViewUnit& unit1, const ViewUnit& unit2) const
{
    if (!playbackStates || !playbackStates->IsSomethingPlaying())
        return false;
    if (playbackStates->IsRadioPlaying() || playbackStates->IsLocalPlaying())
        return PlaybackStates::AreUnitsEqualsByItemUid(unit1, unit2);
    if (playbackStates->IsEpisodePlaying())
        return PlaybackStates::AreUnitsEqualsByAdditionalUid(unit1, unit2);
    return false;
}

// Passes the current state on to the video box. The footer's visibility is part of it, so after a
// page change this must run once that has been decided, as ShowHideFooter does.
void PlaybackControllerModule::ManageMediaPlayerElements()
{
    if (!videoElementsBox || !playbackStates || !activePage)
        return;
    const ViewUnit& playing = *playbackStates->PlayingUnit();
    videoElementsBox->ManageMediaPlayerElements(playbackStates->IsSomethingPlaying(), playing.MediaContentType(),
                                                playbackStates->IsFooterVisible(), activePage->ActivePage());
}

} // namespace Corvane::ViewModel::Modules::Playback
