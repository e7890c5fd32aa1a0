#pragma once

#include "viewmodel/modules/ModuleDeclarations.h"
#include "viewmodel/modules/playback/PlayerComponent.h"
#include "viewmodel/playback/PlaybackStates.h"
#include "viewmodel/playback/VellumbarUpdater.h"

#include <QObject>

#include <memory>

namespace Corvane::ViewModel::Ports {
class WindowState;
}

namespace Corvane::ViewModel::Modules::Playback {

class VideoElementsBox;

// The playback of stations, episodes and local files: the player, the playback units of the header,
// footer and playing slot, and the four playback flows. Each activation makes the player
// component, the media-controls worker, the units' states, the backdrop updater and the video box
// anew (the previous component, worker and box are deactivated).
// The constructor subscribes to nothing, starts no timer and sends nothing. UI thread only.
class PlaybackControllerModule : public QObject {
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

    // Steps the player's repeat state 0, 1, 2, 0.
    void SwitchRepeatOption();
    // Mutes the shared player, or lets it sound again.
    void MuteUnmutePlayback();

    static constexpr double FooterMargin = 86;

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

    ActivePageModel* activePage = nullptr;
    Ports::WindowState* windowState = nullptr;
    std::shared_ptr<PlayerComponent> playerComponent;
    std::unique_ptr<CustomSmtcWorker> smtcWorker;
    std::unique_ptr<ViewModel::Playback::PlaybackStates> playbackStates;
    std::unique_ptr<ViewModel::Playback::VellumbarUpdater> vellumbarUpdater;
    std::unique_ptr<VideoElementsBox> videoElementsBox;
};

} // namespace Corvane::ViewModel::Modules::Playback
