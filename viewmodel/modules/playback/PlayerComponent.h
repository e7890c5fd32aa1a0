#pragma once

#include "common/ControllerStates.h"
#include "common/ItemKinds.h"
#include "common/RequestKinds.h"
#include "platform/async/AsyncGate.h"
#include "platform/async/Cancellation.h"
#include "platform/core/EventSubscription.h"
#include "platform/media/MediaControls.h"
#include "platform/media/MediaPlayer.h"
#include "types/LivingItems/ControllerStatus.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/SmtcPlaybackTarget.h"
#include "viewmodel/modules/ModuleDeclarations.h"
#include "viewmodel/modules/playback/CustomSmtcInfo.h"
#include "viewmodel/modules/playback/CustomSmtcWorker.h"
#include "viewmodel/modules/playback/SmtcCoverCache.h"

#include <QCoroTask>
#include <QObject>

#include <array>
#include <chrono>
#include <memory>

namespace Corvane::Controller {
class ItemController;
}
namespace Corvane::Controller::Stream {
class StreamController;
}
namespace Corvane::Controller::Episode {
class EpisodeController;
}
namespace Corvane::Controller::Local {
class LocalController;
}

namespace Corvane::ViewModel {
class IStatusUpdater;
}

namespace Corvane::ViewModel::Modules::Playback {

// Decides what the process's one player plays: a station (its stream controller's player
// channel through a radio stream), an episode from its http(s) address, or a local recording or
// download from its folder. One switch at a time in the whole process; a start first stops what
// plays. The playing item is the controller flagged as playing in the controllers module.
//
// The player's states become the playing controller's player state and CurrentPlaybackState; a
// station whose stream fails or ends shows STOPPED and its controller is stopped lazily (a
// recording of it goes on). Playing is reported to the desktop's media controls and the server
// only after a real start; a start that gives up leaves the player paused and STOPPED.
//
// A status of an item that has no controller yet goes to the status updater given (none: it
// reaches no screen); the controllers publish their own.
//
// An activation that replaces a component calls deactivate() on the old one: it drops its
// player subscriptions, ignores button presses, leaves the bus and ends a waiting media end
// without raising it, so one end or press is handled once.
//
// Threading: make, use and destroy on the UI thread, where the player raises its events; hold
// it in a shared_ptr (a switch and a media end keep it alive while they run). The server reports
// run on the pool.
class PlayerComponent : public QObject,
                        public SmtcPlaybackTarget,
                        public std::enable_shared_from_this<PlayerComponent> {
    Q_OBJECT
    Q_PROPERTY(int currentMediaType READ CurrentMediaTypeValue NOTIFY currentMediaTypeChanged)
    Q_PROPERTY(int naturalDurationInSeconds READ NaturalDurationInSeconds WRITE SetNaturalDurationInSeconds NOTIFY
                   naturalDurationInSecondsChanged)
    Q_PROPERTY(qint64 position READ PositionMs NOTIFY positionChanged)
    Q_PROPERTY(qint64 duration READ DurationMs NOTIFY durationChanged)
    Q_PROPERTY(int currentPlaybackState READ CurrentPlaybackStateValue NOTIFY currentPlaybackStateChanged)
    Q_PROPERTY(double volume READ Volume WRITE SetVolume NOTIFY volumeChanged)
    Q_PROPERTY(bool isMuted READ IsMuted WRITE SetIsMuted NOTIFY isMutedChanged)
    Q_PROPERTY(bool isFullWindow READ IsFullWindow WRITE SetIsFullWindow NOTIFY isFullWindowChanged)
    Q_PROPERTY(int repeatState READ RepeatState WRITE SetRepeatState NOTIFY repeatStateChanged)

public:
    using Station = std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity>;
    using EpisodeData = std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>;
    using LocalFileData = std::shared_ptr<Types::Local::BroadcastLocalSingleFileEntity>;
    using Status = std::shared_ptr<Types::LivingItems::ControllerStatus>;
    using Button = Platform::MediaControls::Button;

    // A local file's end is raised after at least this many steps, and as long as anything plays.
    static constexpr int EndedWaitSteps = 3;
    static constexpr std::chrono::milliseconds EndedWaitStep{500};

    // The modules must outlive the component; statusUpdater may be null. The player is the
    // process's shared one; the controls register on the session bus.
    PlayerComponent(Session::SessionControllerModule& sessionController,
                    Request::RequestControllerModule& requestController,
                    Controller::ControllersOperationModule& controllersModule, IStatusUpdater* statusUpdater,
                    QObject* parent = nullptr);
    ~PlayerComponent() override;

    // The one entry for starting and stopping: PLAY of a station, an episode or a local file (the
    // item of the type; UNKNOWN only stops the player), or STOP of whatever plays. Other
    // commands do nothing. Never throws: a failure is logged and leaves the player stopped.
    QCoro::Task<> SwitchThePlayback(Common::PlaybackType playbackType, Common::PlaybackCommand playbackCommand,
                                    Station singleStationView, EpisodeData episodeDownloadData,
                                    LocalFileData singleFileEntity);

    // 0 → 1 → 2 → 0, with the notice; any other value stays.
    void SwitchRepeatOption();

    void deactivate();
    bool isActive() const { return m_alive != nullptr; }

    Platform::MediaPlayer& CurrentPlayer() const { return currentPlayer; }
    Platform::MediaControls& Smtc() { return smtc; }
    const std::shared_ptr<CustomSmtcInfo>& SmtcInfo() const { return smtcInfo; }
    CustomSmtcWorker& SmtcWorker() { return *smtcWorker; }
    SmtcCoverCache& Covers() { return *covers; }
    IStatusUpdater* StatusUpdater() const { return statusUpdater; }

    Common::MediaType CurrentMediaType() const { return currentMediaType; }
    void SetCurrentMediaType(Common::MediaType value);
    int NaturalDurationInSeconds() const { return naturalDurationInSeconds; }
    void SetNaturalDurationInSeconds(int value);
    std::chrono::milliseconds Position() const { return position; }
    void SetPosition(std::chrono::milliseconds value);
    std::chrono::milliseconds Duration() const { return duration; }
    void SetDuration(std::chrono::milliseconds value);
    Common::ShadowPlayerState CurrentPlaybackState() const { return currentPlaybackState; }
    void SetCurrentPlaybackState(Common::ShadowPlayerState value);
    // 0 to 100.
    double Volume() const { return volume * 100.0; }
    // Clamped to 0–100 (not a number: 100); kept in "VolumeValue" as a whole number.
    void SetVolume(double value);
    bool IsMuted() const { return isMuted; }
    void SetIsMuted(bool value);
    bool IsFullWindow() const { return isFullWindow; }
    void SetIsFullWindow(bool value);
    int RepeatState() const { return repeatState; }
    void SetRepeatState(int value);

    // The controls show Playing while an item connects, buffers or plays, else Stopped.
    Platform::MediaControls::PlaybackStatus CurrentSmtcStatus() const override;
    // A press of the desktop's media controls: raised as OnSmtcButtonPressed with the info.
    void OnSmtcButtonPressed(Button button) override;

    // Shown before a controller is ready: the playing station shows STOPPED.
    void SetTempStopPlaybackState();
    // A controller of that id shows CONNECTING (none is returned); else a new CONNECTING status
    // goes to the status updater and is returned, for the controller that is made next.
    Status SetTempPlayPlaybackState(const QString& controllerId, const QString& additionalID,
                                    Common::ControllerType controllerType);
    // Tells the server from a pool task; nobody waits for it, a failure is logged.
    void UpdatePlaybackStateInDifferentThread(const QString& controllerId, Common::BroadcastType broadcastType,
                                              const QString& newState);

Q_SIGNALS:
    void PropertyChanged(const QString& propertyName);
    void OnSmtcButtonPressed(Corvane::Platform::MediaControls::Button button,
                             std::shared_ptr<Corvane::ViewModel::Modules::Playback::CustomSmtcInfo> smtcInfo);
    void OnMediaFilePlaybackEnded();

    void currentMediaTypeChanged();
    void naturalDurationInSecondsChanged();
    void positionChanged();
    void durationChanged();
    void currentPlaybackStateChanged();
    void volumeChanged();
    void isMutedChanged();
    void isFullWindowChanged();
    void repeatStateChanged();

private:
    using ItemControllerPtr = std::shared_ptr<Corvane::Controller::ItemController>;

    int CurrentMediaTypeValue() const { return int(currentMediaType); }
    qint64 PositionMs() const { return position.count(); }
    qint64 DurationMs() const { return duration.count(); }
    int CurrentPlaybackStateValue() const { return int(currentPlaybackState); }
    void notify(const QString& propertyName, void (PlayerComponent::*signal)());
    // Stores and notifies, also without a change.
    template <typename T> void assign(T& field, T value, const QString& propertyName, void (PlayerComponent::*signal)())
    {
        field = value;
        notify(propertyName, signal);
    }

    // True once the item really plays.
    QCoro::Task<bool> Play(Common::PlaybackType playbackType, Station singleStationView,
                           EpisodeData episodeDownloadData, LocalFileData singleFileEntity);
    QCoro::Task<bool> PlayRadioItem(Station singleStationView);
    QCoro::Task<bool> PlayEpisodeItem(EpisodeData episodeDownloadData);
    QCoro::Task<bool> PlayLocalItem(LocalFileData singleFileEntity);
    QCoro::Task<> StopThePlayback();
    QCoro::Task<> LazyStop(ItemControllerPtr itemController);
    QCoro::Task<> LazyStopRadioItem(std::shared_ptr<Corvane::Controller::Stream::StreamController> controller);
    void LazyStopEpisodeItem(const std::shared_ptr<Corvane::Controller::Episode::EpisodeController>& controller);
    void LazyStopLocalItem(const std::shared_ptr<Corvane::Controller::Local::LocalController>& controller);
    void StopMediaPlayer();
    void SetZeroPosition();
    void SetAudioCategoryDueMediaType(const QString& mediaType);
    void UpdateSmtcInBackground(Platform::MediaControls::PlaybackStatus status);

    void PlaybackSession_PlaybackStateChanged(Platform::MediaPlayer::State state);
    void PlaybackSession_PositionChanged(std::chrono::milliseconds sessionPosition);
    QCoro::Task<> CurrentPlayer_MediaEnded(quint64 source);
    QCoro::Task<> CurrentPlayer_MediaFailed(quint64 source);
    void MediaSource_OpenOperationCompleted(std::chrono::milliseconds sourceDuration);
    // A radio source that failed or ended, or an episode or file that failed: stopped, unless a
    // later switch has started another source meanwhile.
    QCoro::Task<> StopAfterTheSourceEnded(quint64 source);
    // 500 ms steps on the platform clock; throws OperationCanceled once deactivated.
    QCoro::Task<> WaitOnClock(std::chrono::milliseconds length);

    static Platform::AsyncGate semaphoreSlimObject;

    Session::SessionControllerModule& sessionController;
    Request::RequestControllerModule& requestController;
    Controller::ControllersOperationModule& controllersModule;
    IStatusUpdater* const statusUpdater;
    Platform::MediaPlayer& currentPlayer;
    Platform::MediaControls smtc;
    std::unique_ptr<SmtcCoverCache> covers;
    std::shared_ptr<CustomSmtcInfo> smtcInfo;
    std::unique_ptr<CustomSmtcWorker> smtcWorker;

    Common::MediaType currentMediaType = Common::MediaType::UNKNOWN;
    bool isTimeMustBeCount = false;
    // The source is an episode or a file, whose opening gives the duration.
    bool followsOpening = false;
    int naturalDurationInSeconds = 0;
    std::chrono::milliseconds position{0};
    std::chrono::milliseconds duration{0};
    Common::ShadowPlayerState currentPlaybackState = Common::ShadowPlayerState::STOPPED;
    double volume = 1.0;
    bool isMuted = false;
    bool isFullWindow = false;
    int repeatState = 0;
    // Counts the sources this component set, so a late end or failure of one is not taken for
    // the next.
    quint64 sourceNumber = 0;

    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    Platform::CancellationSource m_cancel;
    std::array<Platform::EventSubscription, 5> playerSubscriptions;
};

} // namespace Corvane::ViewModel::Modules::Playback
