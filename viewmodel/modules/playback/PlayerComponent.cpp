/*
 * Plays one item at a time, a station, an episode or a local file, on the player that all
 * components share, and mirrors its state, position, length and volume into bindable properties.
 * SwitchThePlayback takes the gate, stops the old item, gets a started controller for the new one,
 * hands the player a source and updates the media controls. Player events come back through the
 * constructor's subscriptions, and an end or failure goes through the same gate before it stops
 * anything. The playing flag on the controllers decides what a stop reaches, and sourceNumber
 * tells a late event from one of the present source. The component must be owned by a shared_ptr,
 * since its coroutines hold it across their waits.
 */
#include "viewmodel/modules/playback/PlayerComponent.h"

#include "common/files/FolderWorker.h"
#include "common/settings/ApplicationSettings.h"
#include "controller/DataChannel.h"
#include "controller/StateModule.h"
#include "controller/episode/EpisodeController.h"
#include "controller/local/LocalController.h"
#include "controller/stream/ReaderModule.h"
#include "controller/stream/StreamController.h"
#include "platform/async/DelayAwaitable.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/PoolResume.h"
#include "platform/core/Clock.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/media/PlayerKeeper.h"
#include "types/Requests/CommonParameters.h"
#include "viewmodel/IStatusUpdater.h"
#include "viewmodel/modules/controller/ControllersOperationModule.h"
#include "viewmodel/modules/playback/MediaStream.h"
#include "viewmodel/modules/playback/MediaStreamFactory.h"
#include "viewmodel/modules/request/RequestControllerModule.h"
#include "viewmodel/modules/session/SessionControllerModule.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace Corvane::ViewModel::Modules::Playback {

using Common::ControllerState;
using Common::ControllerType;
using Common::PlaybackCommand;
using Common::PlaybackType;
using Common::ShadowPlayerState;
using Corvane::Controller::Episode::EpisodeController;
using Corvane::Controller::Local::LocalController;
using Corvane::Controller::Stream::StreamController;
using Platform::MediaPlayer;
using MediaPlaybackStatus = Platform::MediaControls::PlaybackStatus;
using std::chrono::milliseconds;

// Static, because the player is shared too: a switch on a new component waits for one still
// running on the component it replaced.
Platform::AsyncGate PlayerComponent::semaphoreSlimObject;

namespace {

// To be called inside a catch block, since the text comes from the exception being handled at that
// moment.
void logFailure(const QString& where)
{
    Platform::diagnosticLog(QStringLiteral("PlayerComponent : ") + where + QStringLiteral(" : ")
                                + Platform::exceptionText(std::current_exception()),
                            QString());
}

// The stored volume: a number from 0 to 100; anything else plays at full volume.
double storedVolume()
{
    // The range is not checked here. Text that is no number, or not a finite one, gives 100, while
    // a number outside the range goes on to SetVolume, which clamps it: "150" becomes 100 and "-5"
    // becomes 0.
    bool ok = false;
    const double value = Common::ApplicationSettings::VolumeValue().trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 100.0;
}

// The file of a local item inside its folder; empty for a name that could leave it.
QString fileInFolder(const QString& folder, const QString& fullName)
{
    // Any separator or double dot rejects the name before the disk is touched, even dots within a
    // plain name such as "live..mp3".
    if (fullName.isEmpty() || fullName.contains(QLatin1Char('/')) || fullName.contains(QLatin1Char('\\'))
        || fullName.contains(QStringLiteral("..")))
        return QString();
    // Both paths are resolved through symbolic links, and Qt gives an empty path for what does not
    // exist. A link "a.mp3" in the folder that points to a file elsewhere resolves to that other
    // place, so its parent differs from the root and the result is empty.
    const QString root = QFileInfo(folder).canonicalFilePath();
    const QString path = QFileInfo(QDir(folder).filePath(fullName)).canonicalFilePath();
    if (root.isEmpty() || path.isEmpty() || QFileInfo(path).path() != root)
        return QString();
    return path;
}

} // namespace

// Takes the shared player, subscribes to its events, applies the stored volume and puts the media
// controls on the bus. The three controller modules are held by reference and must outlive the
// component; the status updater may be null.
PlayerComponent::PlayerComponent(Session::SessionControllerModule& sessionController,
                                 Request::RequestControllerModule& requestController,
                                 Controller::ControllersOperationModule& controllersModule,
                                 IStatusUpdater* statusUpdater, QObject* parent)
    : QObject(parent), sessionController(sessionController), requestController(requestController),
      controllersModule(controllersModule), statusUpdater(statusUpdater),
      currentPlayer(Platform::PlayerKeeper::Instance().Player()), covers(std::make_unique<SmtcCoverCache>())
{
    // The callbacks test this token before they touch the component, because deactivate resets it
    // and the captured pointer alone cannot tell whether the component still counts.
    const std::weak_ptr<int> alive = m_alive;
    playerSubscriptions[0] = currentPlayer.opened.subscribe([this, alive](milliseconds length) {
        if (alive.lock())
            MediaSource_OpenOperationCompleted(length);
    });
    playerSubscriptions[1] = currentPlayer.failed.subscribe([this, alive](const QString&) {
        // The number is read when the event arrives, not when the handler gets the gate. That lets
        // StopAfterTheSourceEnded notice that another source was set in between.
        if (alive.lock())
            Platform::fireAndForget(CurrentPlayer_MediaFailed(sourceNumber),
                                    QStringLiteral("PlayerComponent: media failed"));
    });
    playerSubscriptions[2] = currentPlayer.ended.subscribe([this, alive] {
        if (alive.lock())
            Platform::fireAndForget(CurrentPlayer_MediaEnded(sourceNumber),
                                    QStringLiteral("PlayerComponent: media ended"));
    });
    playerSubscriptions[3] = currentPlayer.stateChanged.subscribe([this, alive](MediaPlayer::State state) {
        if (alive.lock())
            PlaybackSession_PlaybackStateChanged(state);
    });
    playerSubscriptions[4] = currentPlayer.positionChanged.subscribe([this, alive](milliseconds sessionPosition) {
        if (alive.lock())
            PlaybackSession_PositionChanged(sessionPosition);
    });

    // Also writes the value back to the settings in its clamped, whole-number form, so unusable
    // stored text is replaced at construction.
    SetVolume(storedVolume());
    smtcInfo = std::make_shared<CustomSmtcInfo>();
    smtc.registerOnBus();
    // The component's own worker only updates; the activation's worker listens to the keys and
    // the server, so each acts once.
    smtcWorker = std::make_unique<CustomSmtcWorker>(smtc, smtcInfo, nullptr, *covers, nullptr);
}

PlayerComponent::~PlayerComponent() { deactivate(); }

// Ends the component's part in playback without stopping the shared player or its controllers.
// Repeated calls do nothing, so the destructor can call it after an explicit deactivation.
void PlayerComponent::deactivate()
{
    if (!m_alive)
        return;
    for (auto& subscription : playerSubscriptions)
        subscription.reset();
    m_alive.reset();
    // Wakes a coroutine waiting in WaitOnClock with a cancellation, so the follow-up to a finished
    // local file is dropped.
    m_cancel.request_stop();
    smtcWorker->deactivate();
    smtc.unregisterFromBus();
}

// Announces a change twice: by name for listeners of PropertyChanged, and through the property's
// own signal for bindings.
void PlayerComponent::notify(const QString& propertyName, void (PlayerComponent::*signal)())
{
    Q_EMIT PropertyChanged(propertyName);
    Q_EMIT(this->*signal)();
}

// ---- switching ----

QCoro::Task<> PlayerComponent::SwitchThePlayback(PlaybackType playbackType, PlaybackCommand playbackCommand,
                                                 Station singleStationView, EpisodeData episodeDownloadData,
                                                 LocalFileData singleFileEntity)
{
    // The caller may release the component while this coroutine is suspended; the reference keeps
    // its members valid until the end.
    const auto self = shared_from_this();
    // Held until the coroutine returns, so two quick clicks run one after the other and the second
    // one finds the controllers as the first one left them.
    const auto slot = co_await semaphoreSlimObject.lock();
    try {
        if (playbackCommand == PlaybackCommand::PLAY) {
            const bool started = co_await Play(playbackType, std::move(singleStationView),
                                               std::move(episodeDownloadData), std::move(singleFileEntity));
            // An unknown type starts nothing and is no failed start: Play has paused the player,
            // the controls show stopped, and the controllers are left as they are.
            if (started || playbackType == PlaybackType::UNKNOWN) {
                UpdateSmtcInBackground(started ? MediaPlaybackStatus::Playing : MediaPlaybackStatus::Stopped);
            } else {
                // A start that gave up: the controller flagged for it goes again, and nothing
                // shows it playing.
                co_await StopThePlayback();
                UpdateSmtcInBackground(MediaPlaybackStatus::Stopped);
            }
        } else if (playbackCommand == PlaybackCommand::STOP) {
            co_await StopThePlayback();
            UpdateSmtcInBackground(MediaPlaybackStatus::Stopped);
        }
    } catch (...) {
        logFailure(QStringLiteral("SwitchThePlayback"));
        try {
            // A handler cannot contain co_await, so the full stop with its controllers is not
            // possible here; pausing the player is the part that needs no waiting.
            StopMediaPlayer();
        } catch (...) {
            logFailure(QStringLiteral("SwitchThePlayback : StopMediaPlayer"));
        }
    }
}

// Returns true only when the player was given a source and told to play. The media-controls data
// is filled only then, so a failed start leaves the previous item's data in place. Expects the
// gate to be held.
QCoro::Task<bool> PlayerComponent::Play(PlaybackType playbackType, Station singleStationView,
                                        EpisodeData episodeDownloadData, LocalFileData singleFileEntity)
{
    StopMediaPlayer();
    bool started = false;
    if (playbackType == PlaybackType::RADIO) {
        started = co_await PlayRadioItem(singleStationView);
        if (started)
            smtcInfo->FillCustomRadioSMTC(singleStationView);
    } else if (playbackType == PlaybackType::EPISODE) {
        started = co_await PlayEpisodeItem(episodeDownloadData);
        if (started)
            smtcInfo->FillCustomEpisodeSMTC(episodeDownloadData);
    } else if (playbackType == PlaybackType::LOCAL) {
        started = co_await PlayLocalItem(singleFileEntity);
        if (started)
            smtcInfo->FillCustomLocalSMTC(singleFileEntity);
    }
    co_return started;
}

// Every early return gives false, and so does an exception, which is logged here.
// SwitchThePlayback then runs the stop that clears up a half-finished start.
QCoro::Task<bool> PlayerComponent::PlayRadioItem(Station singleStationView)
{
    try {
        SetTempStopPlaybackState();
        const QString streamUid = singleStationView && singleStationView->data && singleStationView->data->stream
            ? singleStationView->data->stream->streamUID
            : QString();
        // Sent before the awaited stop, so the new station shows as connecting while the old item
        // is still being stopped. The result is null when the station already has a controller,
        // for instance one that is recording.
        const Status tempStatus = SetTempPlayPlaybackState(streamUid, QStringLiteral(""), ControllerType::RADIO);
        co_await StopThePlayback();
        const std::shared_ptr<StreamController> controller = co_await controllersModule.GetStreamControllerForUsing(
            singleStationView, true, tempStatus);
        if (!controller || controller->Status() != ControllerState::STARTED)
            co_return false;
        // Set before the source is built: if a later step gives up, the following StopThePlayback
        // finds the controller by this flag and stops it.
        controller->setIsPlayingController(true);
        const auto reader = controller->Reader();
        const std::shared_ptr<MediaStream> stream = MediaStreamFactory::GetMediaStreamByStreamType(reader);
        if (!stream || !stream->MediaSource())
            co_return false;
        // Comes before the source is handed over, so the channel is already running when the
        // player starts. LazyStopRadioItem is the counterpart that stops it.
        reader->PlayerChannel()->StartStreamChannel();
        SetAudioCategoryDueMediaType(QStringLiteral("audio"));
        // With both flags off, position and length events are ignored while a station plays.
        isTimeMustBeCount = false;
        followsOpening = false;
        // Raised before the source changes. If source 4 ends while this switch holds the gate, its
        // handler carries 4, finds 5 when its turn comes and leaves the new station playing.
        ++sourceNumber;
        currentPlayer.setStreamSource(stream->MediaSource());
        if (!currentPlayer.hasSource())
            co_return false;
        currentPlayer.play();
        UpdatePlaybackStateInDifferentThread(controller->ControllerId(), Common::BroadcastType::RADIO,
                                             QStringLiteral("play"));
        co_return true;
    } catch (...) {
        logFailure(QStringLiteral("PlayRadioItem"));
    }
    co_return false;
}

// The stop comes before the data is checked, so a call without an episode still ends what was
// playing.
QCoro::Task<bool> PlayerComponent::PlayEpisodeItem(EpisodeData episodeDownloadData)
{
    try {
        SetTempStopPlaybackState();
        co_await StopThePlayback();
        if (!episodeDownloadData)
            co_return false;
        const std::shared_ptr<EpisodeController> controller = controllersModule.GetEpisodeControllerForUsing(
            episodeDownloadData, true);
        if (!controller || controller->Status() != ControllerState::STARTED)
            co_return false;
        controller->setIsPlayingController(true);
        SetAudioCategoryDueMediaType(episodeDownloadData->mediaType);
        // Both flags must be on before the source is set. An opening reported with followsOpening
        // off would leave the duration unset, and with a duration of zero no position would be
        // shown.
        isTimeMustBeCount = true;
        followsOpening = true;
        ++sourceNumber;
        // Only http(s): an address from the server never opens a local file or descriptor.
        if (!currentPlayer.setUriSource(QUrl(episodeDownloadData->url)))
            co_return false;
        currentPlayer.play();
        UpdatePlaybackStateInDifferentThread(episodeDownloadData->episodeUID, Common::BroadcastType::EPISODE,
                                             QStringLiteral("play"));
        co_return true;
    } catch (...) {
        logFailure(QStringLiteral("PlayEpisodeItem"));
    }
    co_return false;
}

// Plays a file from the recordings or downloads folder. Unlike the other two kinds, neither its
// start nor its stop is reported to the server.
QCoro::Task<bool> PlayerComponent::PlayLocalItem(LocalFileData singleFileEntity)
{
    try {
        SetTempStopPlaybackState();
        co_await StopThePlayback();
        if (!singleFileEntity || !singleFileEntity->file)
            co_return false;
        const auto file = singleFileEntity->file;
        const std::shared_ptr<LocalController> controller = controllersModule.GetLocalControllerForUsing(
            singleFileEntity, true);
        if (!controller || controller->Status() != ControllerState::STARTED)
            co_return false;
        controller->setIsPlayingController(true);
        const Common::FolderWorker folderWorker;
        // Items marked "radio" lie in the recordings folder; every other kind is looked up among
        // the podcast downloads.
        const QString folder = file->broadcastType == u"radio"
            ? folderWorker.GetFolderForRecording(file->broadcastType, file->placeType)
            : folderWorker.GetFolderForPodcastDownloading(file->broadcastType, file->placeType);
        if (folder.isEmpty())
            co_return false;
        SetAudioCategoryDueMediaType(file->mediaType);
        isTimeMustBeCount = true;
        followsOpening = true;
        ++sourceNumber;
        const QString path = fileInFolder(folder, file->fullName);
        if (path.isEmpty()) {
            Platform::diagnosticLog(QStringLiteral("PlayerComponent : PlayLocalItem : no such file in its folder : ")
                                    + file->fullName);
            co_return false;
        }
        if (!currentPlayer.setFileSource(path))
            co_return false;
        currentPlayer.play();
        co_return true;
    } catch (...) {
        logFailure(QStringLiteral("PlayLocalItem"));
    }
    co_return false;
}

// Pauses the player and stops each controller flagged as playing, one after another. It takes no
// gate itself: SwitchThePlayback and StopAfterTheSourceEnded already hold it when they get here.
QCoro::Task<> PlayerComponent::StopThePlayback()
{
    // Cleared first, so a position event that arrives during the stop no longer moves the shown
    // position.
    isTimeMustBeCount = false;
    StopMediaPlayer();
    // A snapshot: a stop may take its controller out of the list.
    const auto controllers = controllersModule.ControllersList();
    for (const auto& controller : controllers) {
        if (controller && controller->IsPlayingController())
            co_await LazyStop(controller);
    }
}

// Picks the stop by the controller's type. A cast that does not fit gives null, which the three
// stop methods accept and ignore.
QCoro::Task<> PlayerComponent::LazyStop(ItemControllerPtr itemController)
{
    if (!itemController)
        co_return;
    switch (itemController->Type()) {
    case ControllerType::RADIO:
        co_await LazyStopRadioItem(std::dynamic_pointer_cast<StreamController>(itemController));
        break;
    case ControllerType::EPISODE:
        LazyStopEpisodeItem(std::dynamic_pointer_cast<EpisodeController>(itemController));
        break;
    case ControllerType::LOCAL: LazyStopLocalItem(std::dynamic_pointer_cast<LocalController>(itemController)); break;
    default: break;
    }
}

// Failures are logged and go no further, so the loop in StopThePlayback still reaches the
// remaining controllers.
QCoro::Task<> PlayerComponent::LazyStopRadioItem(std::shared_ptr<StreamController> controller)
{
    if (!controller)
        co_return;
    try {
        // Cleared before anything that can throw or suspend, so the controller does not count as
        // playing while its stop is under way.
        controller->setIsPlayingController(false);
        const QString controllerId = controller->ControllerId();
        const auto reader = controller->Reader();
        // The player leaves its channel, so the reader waits for it no more and a recording of
        // the station goes on being fed.
        if (reader && reader->Status() == Common::ReaderState::STARTED && reader->PlayerChannel())
            reader->PlayerChannel()->StopStreamChannel();
        // A station that is also being recorded keeps its controller running; only its player
        // status changes to stopped. Stopping the controller here would end the recording as well.
        if (!controller->IsRecordingController())
            co_await controller->StopControllerAsync();
        else
            controller->StateOperator().SetPlayerStatus(ShadowPlayerState::STOPPED, true);
        UpdatePlaybackStateInDifferentThread(controllerId, Common::BroadcastType::RADIO, QStringLiteral("stop"));
    } catch (...) {
        logFailure(QStringLiteral("LazyStopRadioItem"));
    }
}

// Follows the station's pattern without a wait: an episode still downloading keeps its controller
// and only its player status is stopped. The position returns to zero in both cases.
void PlayerComponent::LazyStopEpisodeItem(const std::shared_ptr<EpisodeController>& controller)
{
    if (!controller)
        return;
    try {
        controller->setIsPlayingController(false);
        const QString controllerId = controller->ControllerId();
        if (!controller->IsDownloadingController())
            controller->StopController();
        else
            controller->StateOperator().SetPlayerStatus(ShadowPlayerState::STOPPED, true);
        UpdatePlaybackStateInDifferentThread(controllerId, Common::BroadcastType::EPISODE, QStringLiteral("stop"));
        SetZeroPosition();
    } catch (...) {
        logFailure(QStringLiteral("LazyStopEpisodeItem"));
    }
}

void PlayerComponent::LazyStopLocalItem(const std::shared_ptr<LocalController>& controller)
{
    if (!controller)
        return;
    try {
        controller->StopController();
        SetZeroPosition();
    } catch (...) {
        logFailure(QStringLiteral("LazyStopLocalItem"));
    }
}

// Pauses instead of removing the source, so the player keeps it until the next one is set. STOPPED
// is set here because the state handler does not react to a paused player.
void PlayerComponent::StopMediaPlayer()
{
    SetCurrentPlaybackState(ShadowPlayerState::STOPPED);
    currentPlayer.pause();
}

// The property is set directly as well, because StopThePlayback has switched position counting off
// and the player's own event would be ignored.
void PlayerComponent::SetZeroPosition()
{
    currentPlayer.setPosition(milliseconds(0));
    SetPosition(milliseconds(0));
}

// Only the exact texts "audio" and "video" are recognised; an empty or different text gives
// UNKNOWN.
void PlayerComponent::SetAudioCategoryDueMediaType(const QString& mediaType)
{
    if (mediaType == u"audio")
        SetCurrentMediaType(Common::MediaType::AUDIO);
    else if (mediaType == u"video")
        SetCurrentMediaType(Common::MediaType::VIDEO);
    else
        SetCurrentMediaType(Common::MediaType::UNKNOWN);
}

// Not awaited, so a slow update of the controls does not hold the gate. Fill smtcInfo before
// calling it with a playing status, as Play does.
void PlayerComponent::UpdateSmtcInBackground(MediaPlaybackStatus status)
{
    Platform::fireAndForget(smtcWorker->UpdateSMTC(smtcInfo, status), QStringLiteral("PlayerComponent: UpdateSMTC"));
}

// ---- states, events and reports ----

void PlayerComponent::SetTempStopPlaybackState()
{
    const auto playing = controllersModule.GetCurrentPlayingController();
    if (playing && playing->Type() == ControllerType::RADIO)
        playing->StateOperator().SetPlayerStatus(ShadowPlayerState::STOPPED, true);
}

// Marks the item as connecting before its start. With a controller present, that controller
// carries the state and null is returned. Otherwise a provisional status is built, sent to the
// updater if there is one, and returned for GetStreamControllerForUsing.
PlayerComponent::Status PlayerComponent::SetTempPlayPlaybackState(const QString& controllerId,
                                                                  const QString& additionalID,
                                                                  ControllerType controllerType)
{
    if (const auto controller = controllersModule.GetControllerByControllerId(controllerId)) {
        controller->StateOperator().SetPlayerStatus(ShadowPlayerState::CONNECTING, true);
        return nullptr;
    }
    auto status = std::make_shared<Types::LivingItems::ControllerStatus>();
    status->setControllerId(controllerId);
    status->setAdditionalId(additionalID);
    status->setControllerType(controllerType);
    status->setControllerStateIndex(ControllerState::MANUAL);
    status->setPlayerStateIndex(ShadowPlayerState::CONNECTING);
    if (statusUpdater)
        statusUpdater->Update(status, Common::UpdateType::PLAYER);
    return status;
}

// Tells the server about a "play" or "stop" without making the caller wait. The work captures
// module pointers and copied values, not the component.
void PlayerComponent::UpdatePlaybackStateInDifferentThread(const QString& controllerId,
                                                           Common::BroadcastType broadcastType, const QString& newState)
{
    // The modules live for the process; the component may be replaced meanwhile.
    Session::SessionControllerModule* session = &sessionController;
    Request::RequestControllerModule* request = &requestController;
    Platform::fireAndForget(
        [session, request, controllerId, broadcastType, newState]() -> QCoro::Task<> {
            co_await Platform::PoolResume::ensure();
            auto parameters = std::make_shared<Types::Requests::CommonParameters>();
            parameters->RequestType = Common::RequestType::UPDATE_STATE;
            parameters->BroadcastType = broadcastType;
            parameters->ItemId = controllerId;
            parameters->RequestSpace = Common::HttpRequestSpace::REGULAR;
            parameters->NewState = newState;
            co_await request->SendCommonRequest(session->DiscoveredServers(), session->SessionData(),
                                                session->GeoData(), parameters);
        },
        QStringLiteral("UpdatePlaybackStateInDifferentThread"));
}

// The reported state is ignored in favour of the player's present one, so an event delivered late
// cannot bring back an outdated state. With no playing controller nothing changes.
void PlayerComponent::PlaybackSession_PlaybackStateChanged(MediaPlayer::State)
{
    try {
        const auto playing = controllersModule.GetCurrentPlayingController();
        if (!playing)
            return;
        const bool ownOpening = playing->Type() == ControllerType::EPISODE || playing->Type() == ControllerType::LOCAL;
        switch (currentPlayer.state()) {
        case MediaPlayer::State::Opening:
            SetCurrentPlaybackState(ShadowPlayerState::CONNECTING);
            // A station's own status was already set to connecting by SetTempPlayPlaybackState;
            // episodes and local files get theirs here.
            if (ownOpening)
                playing->StateOperator().SetPlayerStatus(ShadowPlayerState::CONNECTING, true);
            break;
        case MediaPlayer::State::Buffering:
            SetCurrentPlaybackState(ShadowPlayerState::BUFFERING);
            playing->StateOperator().SetPlayerStatus(ShadowPlayerState::BUFFERING, true);
            break;
        case MediaPlayer::State::Playing:
            SetCurrentPlaybackState(ShadowPlayerState::PLAYING);
            playing->StateOperator().SetPlayerStatus(ShadowPlayerState::PLAYING, true);
            break;
        default: break;
        }
    } catch (...) {
        logFailure(QStringLiteral("PlaybackSession_PlaybackStateChanged"));
    }
}

// Passes the player's position on only for items with a known length.
void PlayerComponent::PlaybackSession_PositionChanged(milliseconds sessionPosition)
{
    if (!isTimeMustBeCount || duration == milliseconds(0))
        return;
    // Compared in whole seconds, rounded down. With a natural duration of 180, a position of 180.4
    // seconds is dropped, while 179.9 counts as 179 and is shown.
    if (std::chrono::duration_cast<std::chrono::seconds>(sessionPosition).count() == naturalDurationInSeconds)
        return;
    SetPosition(sessionPosition);
}

// Stops the finished item and, for a local file, signals its end once the wait is over, which lets
// the owner repeat it or go on to the next one.
QCoro::Task<> PlayerComponent::CurrentPlayer_MediaEnded(quint64 source)
{
    const auto self = shared_from_this();
    const std::weak_ptr<int> alive = m_alive;
    try {
        const auto playing = controllersModule.GetCurrentPlayingController();
        // Read before the stop, because afterwards the controller no longer counts as the playing
        // one and its type could not be found this way.
        const ControllerType type = playing ? playing->Type() : ControllerType::UNKNOWN;
        if (type == ControllerType::RADIO) {
            // A station's stream does not end by itself: its reader has gone.
            co_await StopAfterTheSourceEnded(source);
            co_return;
        }
        if (type != ControllerType::EPISODE && type != ControllerType::LOCAL)
            co_return;
        // The pipeline ends only at the end of its source.
        co_await StopAfterTheSourceEnded(source);
        if (type != ControllerType::LOCAL || !alive.lock())
            co_return;
        int counter = EndedWaitSteps;
        // Waits at least EndedWaitSteps steps, and longer while a controller still counts as
        // playing. If the steps were 3 and something played during the first five waits, the
        // counter would go below zero and the loop would end after the fifth.
        while (controllersModule.GetCurrentPlayingController() || counter > 0) {
            co_await WaitOnClock(EndedWaitStep);
            --counter;
        }
        // Checked again because the component may have been deactivated during the wait; self
        // keeps the object in memory but does not keep it active.
        if (alive.lock())
            Q_EMIT OnMediaFilePlaybackEnded();
    } catch (const Platform::OperationCanceled&) {
        // Deactivated while waiting: the next component handles the next end.
    } catch (...) {
        logFailure(QStringLiteral("CurrentPlayer_MediaEnded"));
    }
}

// A failure is handled like an end, but without the follow-up signal, so a broken local file does
// not lead on to the next one.
QCoro::Task<> PlayerComponent::CurrentPlayer_MediaFailed(quint64 source)
{
    const auto self = shared_from_this();
    try {
        co_await StopAfterTheSourceEnded(source);
    } catch (...) {
        logFailure(QStringLiteral("CurrentPlayer_MediaFailed"));
    }
}

// The checks come after the gate, because a switch may have changed the source or the component
// may have been deactivated during the wait for it.
QCoro::Task<> PlayerComponent::StopAfterTheSourceEnded(quint64 source)
{
    const auto slot = co_await semaphoreSlimObject.lock();
    if (source != sourceNumber || !isActive())
        co_return;
    co_await StopThePlayback();
    UpdateSmtcInBackground(MediaPlaybackStatus::Stopped);
}

// Waits by the replaceable clock and checks it again after each delay. For 100 ms, a delay that
// returns when the clock shows 97 is followed by one of 3. Deactivation ends the wait with
// OperationCanceled, which the caller must handle.
QCoro::Task<> PlayerComponent::WaitOnClock(milliseconds length)
{
    const qint64 start = Platform::Clock::current().monotonicMs();
    for (;;) {
        const qint64 left = length.count() - (Platform::Clock::current().monotonicMs() - start);
        if (left <= 0)
            co_return;
        co_await Platform::delay(milliseconds(left), m_cancel.get_token());
    }
}

// A missing or negative length becomes zero, which also makes PlaybackSession_PositionChanged
// ignore positions for that source.
void PlayerComponent::MediaSource_OpenOperationCompleted(milliseconds sourceDuration)
{
    if (!followsOpening)
        return;
    SetDuration(sourceDuration > milliseconds(0) ? sourceDuration : milliseconds(0));
}

// Connecting and buffering count as playing, so the system's controls do not fall back to stopped
// during a pause for data.
Platform::MediaControls::PlaybackStatus PlayerComponent::CurrentSmtcStatus() const
{
    switch (currentPlaybackState) {
    case ShadowPlayerState::CONNECTING:
    case ShadowPlayerState::BUFFERING:
    case ShadowPlayerState::PLAYING: return MediaPlaybackStatus::Playing;
    default: return MediaPlaybackStatus::Stopped;
    }
}

// Passes a key on together with the data of the item shown in the controls; the component itself
// does not act on it. Once deactivated it stays silent.
void PlayerComponent::OnSmtcButtonPressed(Button button)
{
    if (isActive())
        Q_EMIT OnSmtcButtonPressed(button, smtcInfo);
}

// ---- properties ----

void PlayerComponent::SwitchRepeatOption()
{
    // From 2 the step gives 3 % 3, which is 0. A value outside 0 to 2 is left unchanged.
    if (repeatState >= 0 && repeatState <= 2)
        SetRepeatState((repeatState + 1) % 3);
}

void PlayerComponent::SetCurrentMediaType(Common::MediaType value)
{
    assign(currentMediaType, value, QStringLiteral("CurrentMediaType"), &PlayerComponent::currentMediaTypeChanged);
}

void PlayerComponent::SetNaturalDurationInSeconds(int value)
{
    assign(naturalDurationInSeconds, value, QStringLiteral("NaturalDurationInSeconds"),
           &PlayerComponent::naturalDurationInSecondsChanged);
}

void PlayerComponent::SetPosition(milliseconds value)
{
    assign(position, value, QStringLiteral("Position"), &PlayerComponent::positionChanged);
}

void PlayerComponent::SetDuration(milliseconds value)
{
    assign(duration, value, QStringLiteral("Duration"), &PlayerComponent::durationChanged);
}

void PlayerComponent::SetCurrentPlaybackState(ShadowPlayerState value)
{
    assign(currentPlaybackState, value, QStringLiteral("CurrentPlaybackState"),
           &PlayerComponent::currentPlaybackStateChanged);
}

// Takes a percentage but keeps a fraction: 57.9 gives the player 0.579 and stores "57".
void PlayerComponent::SetVolume(double value)
{
    // NaN is handled first because clamp would let it through: its comparisons with NaN are all
    // false.
    const double v = std::isnan(value) ? 100.0 : std::clamp(value, 0.0, 100.0);
    volume = v / 100.0;
    currentPlayer.setVolume(volume);
    Common::ApplicationSettings::SetVolumeValue(QString::number(static_cast<int>(std::trunc(v))));
    // Follows from the volume, so any level above zero clears the muted flag and zero sets it.
    // Both fields are set before the signals go out, so a listener to either one reads a matching
    // pair.
    isMuted = volume <= 0.0;
    notify(QStringLiteral("IsMuted"), &PlayerComponent::isMutedChanged);
    notify(QStringLiteral("Volume"), &PlayerComponent::volumeChanged);
}

// Changes the flag and announces it; the player's volume is not touched here.
void PlayerComponent::SetIsMuted(bool value)
{
    assign(isMuted, value, QStringLiteral("IsMuted"), &PlayerComponent::isMutedChanged);
}

void PlayerComponent::SetIsFullWindow(bool value)
{
    assign(isFullWindow, value, QStringLiteral("IsFullWindow"), &PlayerComponent::isFullWindowChanged);
}

// Accepts any number; SwitchRepeatOption is the one that keeps to the range 0 to 2.
void PlayerComponent::SetRepeatState(int value)
{
    assign(repeatState, value, QStringLiteral("RepeatState"), &PlayerComponent::repeatStateChanged);
}

} // namespace Corvane::ViewModel::Modules::Playback
