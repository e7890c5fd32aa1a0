#pragma once

#include "common/RequestKinds.h"
#include "types/Base/BroadcastBaseItem.h"
#include "types/Local/BroadcastLocalSingleFileEntity.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/PlaybackUnitPresenter.h"
#include "viewmodel/modules/ModuleDeclarations.h"
#include "viewmodel/modules/playback/PlayerComponent.h"
#include "viewmodel/playback/EpisodePlayback.h"
#include "viewmodel/playback/LocalPlayback.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/RadioPlayback.h"
#include "viewmodel/playback/ResourcePlaybackType.h"
#include "viewmodel/playback/VellumbarUpdater.h"

#include <QCoroTask>

#include <QObject>

#include <memory>

namespace Corvane::ViewModel {
class CorvaneViewModel;
}

namespace Corvane::ViewModel::Ports {
class ListSelection;
class WindowState;
} // namespace Corvane::ViewModel::Ports

namespace Corvane::ViewModel::Modules::Playback {

class VideoElementsBox;

// The playback of stations, episodes and local files: the player, the playback units of the header,
// footer and playing slot, and the four playback flows. Each activation makes the player
// component, the media-controls worker, the units' states, the backdrop updater and the video box
// anew (the previous component, worker and box are deactivated).
// The constructor subscribes to nothing, starts no timer and sends nothing. UI thread only.
class PlaybackControllerModule : public QObject, public PlaybackUnitPresenter {
    Q_OBJECT
    Q_PROPERTY(Corvane::ViewModel::Modules::Playback::PlayerComponent* player READ Player NOTIFY playerChanged)
    Q_PROPERTY(Corvane::ViewModel::Playback::PlaybackStates* states READ States NOTIFY statesChanged)
    Q_PROPERTY(Corvane::ViewModel::Playback::VellumbarUpdater* vellumbar READ Vellumbar NOTIFY vellumbarChanged)

public:
    explicit PlaybackControllerModule(QObject* parent = nullptr);
    ~PlaybackControllerModule() override;

    // The central view model's activation step for this object: a new player component on the
    // shared player with the status updater given (none: player states of items without a
    // controller reach no screen), and a new media-controls worker over its controls that acts on
    // the keys and the server's song changes. The previous component and worker are deactivated
    // first, so a key, a song change or a media end acts once.
    void ActivateModule(ActivePageModel& activePage, Session::SessionControllerModule& sessionController,
                        Request::RequestControllerModule& requestController,
                        Controller::ControllersOperationModule& controllersController,
                        FrameNavigatorViewModel& frameNavigator, NavigationControllerModule& navigationController,
                        IStatusUpdater* statusUpdater = nullptr);

    // The main window, whose size the video box follows; not owned. Read by the next activation:
    // without a window there is no video box.
    void SetWindowState(Ports::WindowState* window) { windowState = window; }

    // None before the first activation.
    PlayerComponent* Player() const { return playerComponent.get(); }
    CustomSmtcWorker* SmtcWorker() const { return smtcWorker.get(); }
    ViewModel::Playback::PlaybackStates* States() const { return playbackStates.get(); }
    ViewModel::Playback::VellumbarUpdater* Vellumbar() const { return vellumbarUpdater.get(); }
    VideoElementsBox* VideoBox() const { return videoElementsBox.get(); }

    // For the page on screen: whether the footer shows, and what the header and footer units hold.
    void ShowHideFooter();
    // The central icons of the header and footer units and whether they show the playing item.
    void SetCentrallPlayPauseStopIcons();
    bool IsViewContainsPlayingUnit(const ViewModel::Playback::ViewUnit& unit1,
                                   const ViewModel::Playback::ViewUnit& unit2) const;
    void ManageMediaPlayerElements();
    // The lists' bottom margin leaves room for the footer.
    void SetCoexistenceWithFooter(bool coexistence);

    // The flows of this activation; none before the first.
    ViewModel::Playback::RadioPlayback* Radio() const { return radioPlayback.get(); }
    ViewModel::Playback::EpisodePlayback* Episode() const { return episodePlayback.get(); }
    ViewModel::Playback::LocalPlayback* Local() const { return localPlayback.get(); }
    ViewModel::Playback::ResourcePlaybackType* PlaybackResource() const { return resourcePlaybackType.get(); }

    // Fills the header, footer or playing unit from a single page.
    void SetUnitData(std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> station,
                     Common::UnitLocation location) override;
    void SetUnitData(std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastSingleEpisodeView> episode,
                     Common::UnitLocation location) override;
    void SetUnitData(std::shared_ptr<Types::Local::BroadcastLocalSingleFileEntity> file, Common::UnitLocation location);

    // Play, pause and stop. The header's and a list's play stop an item of another kind first,
    // so one item plays at a time.
    QCoro::Task<> HeaderPlayPauseButtonClick();
    QCoro::Task<> FooterPlayPauseStopButtonClick();
    QCoro::Task<> ContextPlayPauseButtonClick(std::shared_ptr<Types::Base::BroadcastBaseItem> broadcastItem);
    // Stops what plays unless it belongs to the station ("radio") or podcast ("podcast") given;
    // any other kind, or none, stops nothing.
    QCoro::Task<> StopAllPlaybacks(QString itemUid, QString broadcastType);

    // A media key, by where the playback was started; Stop, FastForward, Rewind, Record and the
    // channel keys do nothing.
    QCoro::Task<> SmtcCommandButtonClick(Platform::MediaControls::Button button);
    // Next or previous: stations and episodes as the server names them, local files from the
    // recordings lists without a request.
    QCoro::Task<> NavigateNextPreviouse(Common::RequestType navigationDirection, QString resource, bool callFromFooter,
                                        bool currentPageIsPlayPage, bool immediatelyStartToPlay);
    // A local file played to its end: the same again with repeat 1, else the next one.
    QCoro::Task<> Player_OnMediaFilePlaybackEnded();
    // Opens the page of what the footer shows: a station's or a local file's page.
    QCoro::Task<> SpawnFromFooter(CorvaneViewModel* corvaneViewModel);

    // Steps the player's repeat state 0, 1, 2, 0.
    void SwitchRepeatOption();
    // Mutes the shared player, or lets it sound again.
    void MuteUnmutePlayback();

    static constexpr double FooterMargin = ViewModel::Playback::PlaybackStates::FooterMargin;

Q_SIGNALS:
    void playerChanged();
    void statesChanged();
    void vellumbarChanged();
    void videoBoxChanged();

private:
    void SetPlayer(std::shared_ptr<PlayerComponent> value);
    void SetStates(std::unique_ptr<ViewModel::Playback::PlaybackStates> value);
    void SetVellumbar(std::unique_ptr<ViewModel::Playback::VellumbarUpdater> value);
    void SetVideoBox(std::unique_ptr<VideoElementsBox> value);

    QCoro::Task<> StopPlaying();
    const RecordingTab::LocalItemsModel* FilesListOf(qint32 fileType) const;

    ActivePageModel* activePage = nullptr;
    Session::SessionControllerModule* sessionController = nullptr;
    Request::RequestControllerModule* requestController = nullptr;
    FrameNavigatorViewModel* frameNavigator = nullptr;
    NavigationControllerModule* navigationController = nullptr;
    Ports::WindowState* windowState = nullptr;
    std::shared_ptr<PlayerComponent> playerComponent;
    std::unique_ptr<CustomSmtcWorker> smtcWorker;
    std::unique_ptr<ViewModel::Playback::PlaybackStates> playbackStates;
    std::unique_ptr<ViewModel::Playback::VellumbarUpdater> vellumbarUpdater;
    std::unique_ptr<VideoElementsBox> videoElementsBox;
    std::unique_ptr<ViewModel::Playback::ResourcePlaybackType> resourcePlaybackType;
    std::unique_ptr<ViewModel::Playback::RadioPlayback> radioPlayback;
    std::unique_ptr<ViewModel::Playback::EpisodePlayback> episodePlayback;
    std::unique_ptr<ViewModel::Playback::LocalPlayback> localPlayback;
};

} // namespace Corvane::ViewModel::Modules::Playback
