/*
 * Builds the app's modules and drives their two transitions, activation and stop. ActivateModules
 * hands the modules references to one another, beginning with requests and navigation, on which
 * the later ones are built, and sets isStarted at the very end. StopActivity returns at once until
 * that has happened; after that it holds the regular requests back, stops the controllers and then
 * the player.
 */
#include "viewmodel/CorvaneViewModel.h"

#include "api/requests/Connector.h"
#include "platform/async/ExceptionText.h"
#include "platform/core/DiagnosticLog.h"
#include "viewmodel/IStatusUpdater.h"
#include "viewmodel/modules/playback/PlayerComponent.h"

#include <QScopeGuard>

#include <exception>

namespace Corvane::ViewModel {

// The objects are made without a QObject parent, since the unique_ptrs own them and a parent would
// be a second owner. They are destroyed in reverse order of declaration, the size module first and
// activePage last.
CorvaneViewModel::CorvaneViewModel(QObject* parent)
    : QObject(parent), activePage(std::make_unique<ActivePageModel>()),
      backButtonHandler(std::make_unique<BackButtonHandler>()), splitViewShell(std::make_unique<SplitViewShell>()),
      frameNavigator(std::make_unique<FrameNavigatorViewModel>()),
      messageShowingViewModel(std::make_unique<MessageShowingViewModel>()),
      searchQueryModel(std::make_unique<SearchModel>()),
      sessionController(std::make_unique<Modules::Session::SessionControllerModule>()),
      requestController(std::make_unique<Modules::Request::RequestControllerModule>()),
      controllersController(std::make_unique<Modules::Controller::ControllersOperationModule>()),
      playbackController(std::make_unique<Modules::Playback::PlaybackControllerModule>()),
      recorderController(std::make_unique<Modules::Recorder::RecorderControllerModule>()),
      downloaderController(std::make_unique<Modules::Downloader::DownloaderControllerModule>()),
      navigationController(std::make_unique<NavigationControllerModule>()),
      commandController(std::make_unique<CommandControllerModule>()),
      sizeController(std::make_unique<Modules::Size::SizeControllerModule>())
{
}

CorvaneViewModel::~CorvaneViewModel() = default;

QCoro::Task<> CorvaneViewModel::ActivateModules(Common::AppStartTrigger)
{
    requestController->ActivateModule(*sessionController);
    // The navigation module gets the whole view model, through which it can reach modules whose
    // own activation is still to come.
    navigationController->ActivateModule(*this);
    controllersController->ActivateModule(*sessionController, *requestController, *navigationController);
    // The status updater of this activation: a later one replaces it, so none is kept beyond it.
    auto* statusUpdater = dynamic_cast<IStatusUpdater*>(navigationController->StatusUpdater());
    // statusUpdater is null when the navigation module has no updater or when the updater is not
    // an IStatusUpdater. It is passed on unchecked, here and to the downloader module.
    playbackController->ActivateModule(*activePage, *sessionController, *requestController, *controllersController,
                                       *frameNavigator, *navigationController, statusUpdater);
    recorderController->ActivateModule(*activePage, *sessionController, *requestController, *controllersController,
                                       *frameNavigator, *navigationController);
    // The one point where activation can suspend and other work can run in between. During a first
    // activation isStarted is still false then, so a StopActivity called in that gap does nothing.
    co_await downloaderController->ActivateModule(*activePage, *sessionController, *requestController,
                                                  *controllersController, *frameNavigator, *navigationController,
                                                  statusUpdater);
    // The commands of the pages and menus start their playback through the playback module.
    commandController->SetPlaybackCommands(playbackController.get());
    commandController->ActivateModule(*this);
    sizeController->ActivateModule(*this);
    backButtonHandler->ActivateComponent(*this);
    isStarted = true;
}

QCoro::Task<> CorvaneViewModel::StopActivity()
{
    using Api::Requests::Connector;
    if (!isStarted)
        co_return;
    // Set before the first co_await, so regular requests are already held back while the
    // controllers stop. The guard below lives in the coroutine's frame and lifts the freeze when
    // the body ends, by return or by exception.
    Connector::SetFreezeStateForRegularRequests(true);
    // A failed stop must not leave the app without its regular requests.
    const auto unfreeze = qScopeGuard([] { Connector::SetFreezeStateForRegularRequests(false); });
    // C++ allows no co_await inside a catch handler, so the exception is stored and the player is
    // stopped after the handler has ended.
    std::exception_ptr failure;
    try {
        co_await controllersController->StopAllControllers();
    } catch (...) {
        failure = std::current_exception();
        Platform::diagnosticLog(QStringLiteral("Stopping the controllers failed"), Platform::exceptionText(failure));
    }
    // The player stops whether or not the controllers did.
    try {
        // Without a player this step is skipped.
        if (Modules::Playback::PlayerComponent* player = playbackController->Player())
            co_await player->SwitchThePlayback(Common::PlaybackType::UNKNOWN, Common::PlaybackCommand::STOP, nullptr,
                                               nullptr, nullptr);
    } catch (...) {
        // A failure of the player ends here in the log and does not touch the stored one. If both
        // stops fail, the log gets two entries and the caller sees the controllers' exception.
        Platform::diagnosticLog(QStringLiteral("Stopping the player failed"),
                                Platform::exceptionText(std::current_exception()));
    }
    // Thrown from the coroutine's body, so it reaches whoever awaits the task.
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace Corvane::ViewModel
