#pragma once

#include "viewmodel/ActivePageModel.h"
#include "viewmodel/BackButtonHandler.h"
#include "viewmodel/commands/CommandControllerModule.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/MessageShowingViewModel.h"
#include "viewmodel/NavigationControllerModule.h"
#include "viewmodel/SearchModel.h"
#include "viewmodel/SplitViewShell.h"
#include "viewmodel/modules/controller/ControllersOperationModule.h"
#include "viewmodel/modules/downloader/DownloaderControllerModule.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/modules/recorder/RecorderControllerModule.h"
#include "viewmodel/modules/request/RequestControllerModule.h"
#include "viewmodel/modules/session/SessionControllerModule.h"
#include "viewmodel/modules/size/SizeControllerModule.h"

#include "common/RequestKinds.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

namespace Corvane::ViewModel {

// The root of the view models: the main page makes one when it has loaded and keeps it for the
// life of the process; every page, command and module reaches the others through it. It owns
// one object per concern, made by the constructor and never replaced (activation changes what
// they hold, not which objects they are), so a page may bind to them at once. The constructor
// subscribes to nothing, starts no timer and sends nothing; ActivateModules wires the modules
// to each other and to the session module's data. UI thread only; activation resumes there.
class CorvaneViewModel : public QObject {
    Q_OBJECT
    // Whether the modules have been activated at least once; changes without a notice.
    Q_PROPERTY(bool isStarted READ IsStarted)
    Q_PROPERTY(Corvane::ViewModel::ActivePageModel* activePage READ ActivePage CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::BackButtonHandler* backHandler READ BackHandler CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::SplitViewShell* paneShell READ PaneShell CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::MessageShowingViewModel* messageShowing READ MessageShowing CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::SearchModel* searchQuery READ SearchQuery CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::Modules::Session::SessionControllerModule* sessionController READ SessionController
                   CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::Modules::Playback::PlaybackControllerModule* playbackController READ
                   PlaybackController CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::Modules::Recorder::RecorderControllerModule* recorderController READ
                   RecorderController CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::Modules::Downloader::DownloaderControllerModule* downloaderController READ
                   DownloaderController CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::NavigationControllerModule* navigationController READ NavigationController CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::CommandControllerModule* commandsController READ CommandsController CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::Modules::Size::SizeControllerModule* sizeController READ SizeController CONSTANT)

public:
    explicit CorvaneViewModel(QObject* parent = nullptr);
    ~CorvaneViewModel() override;

    // Activates the request, navigation, controllers, playback, recorder and downloader modules
    // (the last awaited), then the commands, the size module and the back handler, in this order,
    // each step using what the ones before it set up, and marks the view model started. The
    // trigger does not change the steps. A failing step faults the task; the later steps do not
    // run and IsStarted keeps its value.
    QCoro::Task<> ActivateModules(Common::AppStartTrigger appStartTrigger);
    // Stops every running controller (recordings closed under their final names, downloads
    // let go) while regular requests are held back; nothing before the first activation. The
    // requests go out again on every path, and a failure is logged and rethrown once all steps
    // have run. There is no player yet, so nothing plays that could be stopped.
    QCoro::Task<> StopActivity();

    bool IsStarted() const { return isStarted; }

    ActivePageModel* ActivePage() const { return activePage.get(); }
    BackButtonHandler* BackHandler() const { return backButtonHandler.get(); }
    SplitViewShell* PaneShell() const { return splitViewShell.get(); }
    FrameNavigatorViewModel* FrameNavigator() const { return frameNavigator.get(); }
    MessageShowingViewModel* MessageShowing() const { return messageShowingViewModel.get(); }
    SearchModel* SearchQuery() const { return searchQueryModel.get(); }
    Modules::Session::SessionControllerModule* SessionController() const { return sessionController.get(); }
    Modules::Request::RequestControllerModule* RequestController() const { return requestController.get(); }
    Modules::Controller::ControllersOperationModule* ControllersController() const
    {
        return controllersController.get();
    }
    Modules::Playback::PlaybackControllerModule* PlaybackController() const { return playbackController.get(); }
    Modules::Recorder::RecorderControllerModule* RecorderController() const { return recorderController.get(); }
    Modules::Downloader::DownloaderControllerModule* DownloaderController() const { return downloaderController.get(); }
    NavigationControllerModule* NavigationController() const { return navigationController.get(); }
    CommandControllerModule* CommandsController() const { return commandController.get(); }
    Modules::Size::SizeControllerModule* SizeController() const { return sizeController.get(); }

private:
    bool isStarted = false;
    const std::unique_ptr<ActivePageModel> activePage;
    const std::unique_ptr<BackButtonHandler> backButtonHandler;
    const std::unique_ptr<SplitViewShell> splitViewShell;
    const std::unique_ptr<FrameNavigatorViewModel> frameNavigator;
    const std::unique_ptr<MessageShowingViewModel> messageShowingViewModel;
    const std::unique_ptr<SearchModel> searchQueryModel;
    const std::unique_ptr<Modules::Session::SessionControllerModule> sessionController;
    const std::unique_ptr<Modules::Request::RequestControllerModule> requestController;
    const std::unique_ptr<Modules::Controller::ControllersOperationModule> controllersController;
    const std::unique_ptr<Modules::Playback::PlaybackControllerModule> playbackController;
    const std::unique_ptr<Modules::Recorder::RecorderControllerModule> recorderController;
    const std::unique_ptr<Modules::Downloader::DownloaderControllerModule> downloaderController;
    const std::unique_ptr<NavigationControllerModule> navigationController;
    const std::unique_ptr<CommandControllerModule> commandController;
    const std::unique_ptr<Modules::Size::SizeControllerModule> sizeController;
};

} // namespace Corvane::ViewModel
