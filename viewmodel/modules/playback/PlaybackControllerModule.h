#pragma once

#include "viewmodel/modules/ModuleDeclarations.h"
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
// footer and playing slot, and the four playback flows. Each activation makes the units' states,
// the backdrop updater and the video box anew (the previous box is deactivated).
// The constructor subscribes to nothing, starts no timer and sends nothing. UI thread only.
class PlaybackControllerModule : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvane::ViewModel::Playback::PlaybackStates* states READ States NOTIFY statesChanged)
    Q_PROPERTY(Corvane::ViewModel::Playback::VellumbarUpdater* vellumbar READ Vellumbar NOTIFY vellumbarChanged)

public:
    explicit PlaybackControllerModule(QObject* parent = nullptr);
    ~PlaybackControllerModule() override;

    void ActivateModule(ActivePageModel& activePage, Session::SessionControllerModule& sessionController,
                        Request::RequestControllerModule& requestController,
                        Controller::ControllersOperationModule& controllersController,
                        FrameNavigatorViewModel& frameNavigator, NavigationControllerModule& navigationController);

    // The main window, whose size the video box follows; not owned. Read by the next activation:
    // without a window there is no video box.
    void SetWindowState(Ports::WindowState* window) { windowState = window; }

    // None before the first activation.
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

    static constexpr double FooterMargin = 86;

Q_SIGNALS:
    void statesChanged();
    void vellumbarChanged();
    void videoBoxChanged();

private:
    void SetStates(std::unique_ptr<ViewModel::Playback::PlaybackStates> value);
    void SetVellumbar(std::unique_ptr<ViewModel::Playback::VellumbarUpdater> value);
    void SetVideoBox(std::unique_ptr<VideoElementsBox> value);

    ActivePageModel* activePage = nullptr;
    Ports::WindowState* windowState = nullptr;
    std::unique_ptr<ViewModel::Playback::PlaybackStates> playbackStates;
    std::unique_ptr<ViewModel::Playback::VellumbarUpdater> vellumbarUpdater;
    std::unique_ptr<VideoElementsBox> videoElementsBox;
};

} // namespace Corvane::ViewModel::Modules::Playback
