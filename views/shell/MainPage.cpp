/*
 * Builds the app's main page and carries it through its starts. The constructor registers the
 * pages and the connector's reports, mainPage_Loaded makes the view models once, and each start
 * then settles the session, the working mode and the page shown. Starts asked for through
 * StartCorvane, internet changes and rediscovery pass through startGate one at a time, while
 * startsAsked also counts those still waiting. The working mode is kept in HouseKeeper, and a
 * queued internet report reads it only when its turn comes. Menu clicks skip the gate and navigate
 * the frame at once.
 */
#include "views/shell/MainPage.h"

#include "views/app/QuickWindowState.h"

#include "api/requests/Connector.h"
#include "api/requests/Core.h"
#include "api/session/UserAPI.h"
#include "common/HouseKeeper.h"
#include "common/device/Localization.h"
#include "common/log/ImprovedLogger.h"
#include "common/settings/LocalSettings.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOnUi.h"
#include "types/ClientInfo/DialogInfo.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "viewmodel/BackButtonHandler.h"
#include "viewmodel/BrowseNavigationViewModelFactory.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/PodcastNavigationViewModel.h"
#include "viewmodel/RadioNavigationViewModel.h"
#include "viewmodel/TilesViewModel.h"
#include "viewmodel/message/MessageShower.h"
#include "viewmodel/modules/playback/PlaybackControllerModule.h"
#include "viewmodel/modules/playback/VideoElementsBox.h"
#include "viewmodel/playback/VellumbarUpdater.h"
#include "views/banner/FooterDialogControl.h"
#include "views/pages/ActionLockGuard.h"
#include "views/module/ViewsModule.h"
#include "views/shell/AppState.h"
#include "views/shell/DialogHost.h"
#include "views/shell/Frame.h"
#include "views/shell/QuickBackSource.h"
#include "views/shell/QuickMenuPresenter.h"

#include <QLocale>
#include <QPointer>
#include <QQuickWindow>
#include <QScopeGuard>

namespace Corvane::Views {

using Common::ActivePageName;
using Common::AppStartTrigger;
using Common::AppWorkingMode;
using Common::HouseKeeper;
using Common::Localization;
using Common::Logs::ImprovedLogger;
using Common::Logs::ImprovedLogMessage;

namespace {

const QString kClass = QStringLiteral("MainPage");

void log(const QString& shortLog, const QString& fullLog = QString())
{
    ImprovedLogger::Instance().AddToLog(ImprovedLogMessage(shortLog, fullLog));
}

// Only the two pages a start treats specially have a name here. Other values give an empty string,
// which StartCorvaneInTurn handles like no wish at all: it goes on to the launch parameters or the
// dashboard.
QString pageOf(ActivePageName page)
{
    switch (page) {
    case ActivePageName::SIGNIN: return QStringLiteral("SigninPage");
    case ActivePageName::PROFILE: return QStringLiteral("ProfilePage");
    default: return QString();
    }
}

} // namespace

MainPage::MainPage(QQuickItem* parent)
    : QQuickItem(parent), frame(std::make_unique<Frame>()), dialogs(std::make_unique<DialogHost>()),
      contextMenu(std::make_unique<QuickMenuPresenter>()), backSource(std::make_unique<QuickBackSource>()),
      phone(Common::LocalSettings::GetDeviceFamily() == Common::DeviceFamily::MOBILE)
{
    // The names given here are the ones Frame::Navigate accepts; a name missing from this list
    // makes it return false and leaves the page on screen alone.
    frame->RegisterPage(DASHBOARD_PAGE, ViewsModule::qmlUrl(QStringLiteral("pages/DashboardPage.qml")));
    frame->RegisterPage(QStringLiteral("RadioPage"), ViewsModule::qmlUrl(QStringLiteral("pages/RadioPage.qml")));
    frame->RegisterPage(QStringLiteral("SingleRadioPage"),
                        ViewsModule::qmlUrl(QStringLiteral("pages/SingleRadioPage.qml")));
    frame->RegisterPage(QStringLiteral("PodcastPage"), ViewsModule::qmlUrl(QStringLiteral("pages/PodcastPage.qml")));
    frame->RegisterPage(QStringLiteral("EpisodePage"), ViewsModule::qmlUrl(QStringLiteral("pages/EpisodePage.qml")));
    frame->RegisterPage(QStringLiteral("RecordPage"), ViewsModule::qmlUrl(QStringLiteral("pages/RecordPage.qml")));
    frame->RegisterPage(QStringLiteral("SingleLocalPage"),
                        ViewsModule::qmlUrl(QStringLiteral("pages/SingleLocalPage.qml")));
    frame->RegisterPage(QStringLiteral("DebugPage"), ViewsModule::qmlUrl(QStringLiteral("pages/DebugPage.qml")));
    frame->RegisterPage(QStringLiteral("SettingsPage"), ViewsModule::qmlUrl(QStringLiteral("pages/SettingsPage.qml")));
    // These pages have markup files named after them, so "AdPage" becomes pages/AdPage.qml.
    for (const char* page : {"SigninPage", "RegisterPage", "ProfilePage", "AdPage", "TOSPage"})
        frame->RegisterPage(QLatin1String(page),
                            ViewsModule::qmlUrl(QStringLiteral("pages/%1.qml").arg(QLatin1String(page))));
    Api::Core::SetCorvaneClient(this);
    // A dialog or a menu asked for before the first frame brings the overlays that show it.
    connect(dialogs.get(), &DialogHost::dialogChanged, this, [this] {
        if (dialogs->IsOpen())
            RequestOverlays();
    });
    connect(contextMenu.get(), &QuickMenuPresenter::entriesChanged, this, &MainPage::RequestOverlays);
    // The reports come on the thread of the request that failed; the page may be gone by the
    // time the UI thread runs them.
    const QPointer<MainPage> self(this);
    internetSubscription = ViewModel::ConnectorSubscription::OnInternetStatusWasChanged(
        [self](bool active) -> QCoro::Task<> {
            Platform::runOnUi([self, active] {
                // The check and the call to the handler both happen on the UI thread, so the page
                // cannot be destroyed between them.
                if (self)
                    self->RunHandler(
                        QStringLiteral("Connector_OnInternetStatusWasChanged"),
                        [page = self.data(), active] { return page->Connector_OnInternetStatusWasChanged(active); });
            });
            co_return;
        });
    rediscoverySubscription = ViewModel::ConnectorSubscription::OnConnectorFoundTheRediscoveryCommand(
        [self]() -> QCoro::Task<> {
            Platform::runOnUi([self] {
                if (self)
                    self->RunHandler(
                        QStringLiteral("Connector_OnConnectorFoundTheRediscoveryCommand"),
                        [page = self.data()] { return page->Connector_OnConnectorFoundTheRediscoveryCommand(); });
            });
            co_return;
        });
    // This handler awaits nothing, so it is called directly instead of through RunHandler.
    serverSubscription = ViewModel::ConnectorSubscription::OnServerUnavailable([self] {
        Platform::runOnUi([self] {
            if (self)
                self->Connector_OnServerUnavailable();
        });
    });
    SetSystemLanguage();
    backSource->SetBackButtonVisible(false);
    // SendClientInfo only stores the dialog info and emits the signal; this connection is what
    // puts the banner on screen.
    connect(this, &MainPage::footerDialogInfoChanged, this, &MainPage::ShowFooterBanner);
}

MainPage::~MainPage()
{
    internetSubscription.reset();
    rediscoverySubscription.reset();
    serverSubscription.reset();
    // The dialog service is installed only by a start, and a start needs the view model that the
    // load makes. A page that never began loading therefore has nothing to take back.
    if (loadStarted)
        ViewModel::Message::MessageShower::SetDialogService(nullptr);
    // Another page may have registered itself as the client since, and its registration must stay.
    if (Api::Core::CorvaneClient() == this)
        Api::Core::SetCorvaneClient(nullptr);
}

void MainPage::SetSystemLanguage()
{
    // The first of the system's UI languages decides, cut to two letters: "de-AT" is stored as
    // "de". An empty list leaves the saved language as it was.
    const QStringList languages = QLocale::system().uiLanguages();
    if (!languages.isEmpty())
        Common::LocalSettings::SetLanguage(languages.first().left(2));
}

void MainPage::RequestOverlays()
{
    // frameSwapped fires for every frame, so the connection is dropped at the first call. Calls
    // already queued by then still arrive, and the flag below makes them do nothing.
    disconnect(firstFrame);
    if (overlaysWanted)
        return;
    overlaysWanted = true;
    Q_EMIT overlaysWantedChanged();
}

void MainPage::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    // A null window means the page was taken out of its scene, where there is no frame to wait
    // for. Once the overlays are wanted, a new window needs no connection either.
    if (change != ItemSceneChange || !value.window || overlaysWanted)
        return;
    // Moving from one window to another would otherwise leave the old window's connection in place
    // beside the new one.
    disconnect(firstFrame);
    // Swapped on the render thread; the overlays are made here.
    firstFrame = connect(value.window, &QQuickWindow::frameSwapped, this, &MainPage::RequestOverlays,
                         Qt::QueuedConnection);
}

bool MainPage::PaneOverlay() const { return frame->IsPaneOverlay(); }

void MainPage::SetPaneOverlay(bool overlay)
{
    // The frame holds the value, and the page keeps no copy. The comparison comes before the
    // change so that the page's own notice is sent only when the value differs.
    if (frame->IsPaneOverlay() == overlay)
        return;
    frame->setPaneOverlay(overlay);
    Q_EMIT paneOverlayChanged();
}

void MainPage::SetLaunchParameters(std::optional<LaunchParameters> newLaunchParameters,
                                   Platform::ExecutionState newExecutionState)
{
    // Nothing is opened here. An online start that does not end on the sign-in or profile page
    // tries the parameters through ActivateLaunchParameters, so parameters set after that point
    // wait for the next such start.
    launchParameters = std::move(newLaunchParameters);
    executionState = newExecutionState;
}

void MainPage::RunHandler(const QString& handler, std::function<QCoro::Task<>()> body)
{
    // Wraps the body in a coroutine of its own, so the caller returns without waiting for the
    // result. Whatever the body throws, at once or after an await, ends in the log under the
    // handler's name, for example "CATCH ERROR : MainPage : mainPage_Loaded".
    Platform::fireAndForget(
        [handler, body = std::move(body)]() -> QCoro::Task<> {
            try {
                co_await body();
            } catch (...) {
                log(QStringLiteral("CATCH ERROR : ") + kClass + QStringLiteral(" : ") + handler,
                    Platform::exceptionText(std::current_exception()));
            }
        },
        kClass + QStringLiteral(" : ") + handler);
}

// Start

void MainPage::mainPage_Loaded()
{
    // A second call must not build a second set of view models over the running one, so the flag
    // is set before anything is awaited.
    if (loadStarted)
        return;
    loadStarted = true;
    HouseKeeper::ApplicationStatus = Common::AppStatus::STARTING;
    RunHandler(QStringLiteral("mainPage_Loaded"), [this]() -> QCoro::Task<> {
        // Declared before the guard below and so released after it: the status is set and
        // startedChanged is sent while the hold still stands.
        const auto held = starts.hold();
        // The app counts as started however the load ended.
        const auto started = qScopeGuard([this] {
            HouseKeeper::ApplicationStatus = Common::AppStatus::STARTED;
            loadDone = true;
            Q_EMIT startedChanged();
        });
        co_await LoadPage();
    });
}

QCoro::Task<> MainPage::LoadPage()
{
    // The view model comes first, because the wiring below goes through it. The frame, back source
    // and window state are connected before the start, which already navigates and activates
    // modules.
    corvaneViewModel = std::make_unique<ViewModel::CorvaneViewModel>();
    corvaneViewModel->NavigationController()->SetViewModelFactory(
        std::make_shared<ViewModel::BrowseNavigationViewModelFactory>());
    corvaneViewModel->ActivePage()->SetActivePage(ActivePageName::MAIN);
    corvaneViewModel->FrameNavigator()->ActivateModule(*frame);
    // Alt+Left, the mouse's back button, the back key and the back button reach the handler.
    corvaneViewModel->BackHandler()->SetBackSource(backSource.get());
    // Without one from the app (a test's page), the page follows its own window.
    if (!windowState && window()) {
        ownWindowState = std::make_unique<QuickWindowState>(window());
        windowState = ownWindowState.get();
    }
    auto* playback = corvaneViewModel->PlaybackController();
    playback->SetWindowState(windowState);
    connect(playback, &ViewModel::Modules::Playback::PlaybackControllerModule::vellumbarChanged, this,
            &MainPage::vellumbarStateChanged);
    // The host wraps an item looked up by its object name, so renaming videoContainer in the
    // markup would leave the host without its container.
    footerVideoHost = std::make_unique<QuickVideoSurfaceHost>(
        findChild<QQuickItem*>(QStringLiteral("videoContainer")), videoSurface);
    connect(playback, &ViewModel::Modules::Playback::PlaybackControllerModule::videoBoxChanged, this,
            &MainPage::InstallFooterVideoHost);
    // The signal covers a box that is made or replaced later; this call covers one that already
    // exists. Without a box it does nothing.
    InstallFooterVideoHost();
    if (auto* banner = findChild<FooterDialogControl*>(QStringLiteral("footerDialogControl")); banner && windowState)
        banner->SetWindowState(windowState);
    // Sent before the start, which may wait a long time for the session, so the markup can bind to
    // the view model meanwhile.
    Q_EMIT viewModelChanged();
    Q_EMIT vellumbarStateChanged();
    co_await StartCorvane(AppStartTrigger::DEFAULT, true, QString(), QString(), std::nullopt);
    if (HouseKeeper::ApplicationWorkingMode == AppWorkingMode::ONLINE)
        co_await SendClientInfo();
}

QCoro::Task<bool> MainPage::StartCorvane(AppStartTrigger appStartTrigger, bool loggingIn, const QString& username,
                                         const QString& password, std::optional<ActivePageName> desiredPage)
{
    const auto held = starts.hold();
    // Counted from the request and not from the turn: with one start running and one waiting the
    // count is 2, and Connector_OnServerUnavailable stays quiet until both have ended. The guard
    // lowers it again on an exception too.
    ++startsAsked;
    const auto asked = qScopeGuard([this] { --startsAsked; });
    // Copies: the caller's texts may be gone by the time this start has its turn.
    QString name = username;
    QString secret = password;
    // Held until the awaited start below has ended, which keeps two starts from changing the
    // session and the mode in alternating steps.
    auto turn = co_await startGate.lock();
    co_return co_await StartCorvaneInTurn(appStartTrigger, loggingIn, std::move(name), std::move(secret), desiredPage);
}

QCoro::Task<bool> MainPage::StartCorvaneInTurn(AppStartTrigger appStartTrigger, bool loggingIn, QString username,
                                               QString password, std::optional<ActivePageName> desiredPage)
{
    // The caller must already hold startGate. The result tells whether the app got online, not
    // whether a sign-in worked: rejected credentials end in true as well. Without a view model
    // nothing is touched, and the guard below is not yet set.
    if (!corvaneViewModel)
        co_return false;
    // Whatever happens below, the message pane goes and a page is on screen.
    const auto settle = qScopeGuard([this] {
        InstallDialogService();
        UnblockUI();
        // This catches the paths that open nothing themselves: an exception, rejected credentials,
        // or a tile whose item could not be opened. A page already on screen is left there.
        if (frame->IsEmpty())
            NavigateWithTuple(DASHBOARD_PAGE);
    });
    auto* session = corvaneViewModel->SessionController();
    // Asked afresh for each start, so an internet report need not pass on its value. Without a
    // connection no session is tried; the modules are still activated, with an empty session.
    if (!Api::Requests::Connector::IsInternetConnectionActive()) {
        SetWorkingMode(AppWorkingMode::OFFLINE_DUE_TO_INTERNET_PROBLEMS);
        session->SetEmptySession();
        co_await corvaneViewModel->ActivateModules(appStartTrigger);
        co_return co_await OfflineTail();
    }
    const bool sessionStarted = co_await session->InitializeNewSession(username, password, loggingIn);
    if (!sessionStarted) {
        // Kept apart from the internet mode because the way back differs: when the internet is
        // reported active, this mode is left only if offlineByServerReport is set.
        SetWorkingMode(AppWorkingMode::OFFLINE_DUE_TO_SERVER_PROBLEMS);
        session->SetEmptySession();
        co_await corvaneViewModel->ActivateModules(appStartTrigger);
        co_return co_await OfflineTail();
    }
    SetWorkingMode(AppWorkingMode::ONLINE);
    MoveAppToOnlineMode();
    // A first start has no running modules, and the internet handler has stopped activity before
    // it comes here, so both activate them. Other triggers, such as REDISCOVERY, normally find the
    // modules running and only return the controllers to their zero state; IsStarted covers one
    // that comes before any activation.
    if (appStartTrigger == AppStartTrigger::DEFAULT || appStartTrigger == AppStartTrigger::INTERNET) {
        co_await corvaneViewModel->ActivateModules(appStartTrigger);
    } else {
        if (!corvaneViewModel->IsStarted())
            co_await corvaneViewModel->ActivateModules(appStartTrigger);
        co_await corvaneViewModel->ControllersController()->SetControllersToZeroState();
    }
    if (!frame->IsEmpty() && frame->IsPaneOverlay())
        frame->ClosePane();
    // Copied from the settings only after InitializeNewSession has ended, so the session's name
    // and signed-in state match what is stored by then.
    session->SetUserName(Common::LocalSettings::UserName());
    session->SetSignedIn(Common::LocalSettings::IsSignedin());
    const QString desired = desiredPage ? pageOf(*desiredPage) : QString();
    if (desired == u"SigninPage") {
        // A page already on screen is not opened again, since a navigation would replace it and
        // lose what was typed there.
        if (frame->CurrentRegisteredName() != desired)
            NavigateWithTuple(desired);
    } else if (desired == u"ProfilePage") {
        // A profile page was asked for, so the sign-in itself has to have succeeded; a session
        // alone is not enough. Otherwise the user gets the message and stays on the current page.
        if (session->SignInResultType() == Common::SignInTypeResult::SIGN_IN_USER_SUCCESS) {
            if (frame->CurrentRegisteredName() != desired)
                NavigateWithTuple(desired);
        } else {
            co_await PromptMessage(QStringLiteral(""),
                                   Localization::GetString(QStringLiteral("error_wrongCredentials")));
        }
    } else {
        // Parameters that were tried suppress the dashboard even when their item did not open; the
        // guard above then fills the frame only if it is empty.
        const bool consumed = co_await ActivateLaunchParameters();
        if (!consumed)
            NavigateWithTuple(DASHBOARD_PAGE);
    }
    co_return true;
}

QCoro::Task<bool> MainPage::OfflineTail()
{
    MoveAppToOfflineMode();
    NavigateWithTuple(DASHBOARD_PAGE);
    co_return false;
}

QCoro::Task<bool> MainPage::ActivateLaunchParameters()
{
    // Returns true once the parameters have been tried, whether or not a page opened. The two
    // early exits return false and keep them, so a start that ends offline or without a real
    // session leaves the tile for a later one.
    if (!launchParameters || HouseKeeper::ApplicationWorkingMode != AppWorkingMode::ONLINE || !corvaneViewModel)
        co_return false;
    const auto& sessionData = corvaneViewModel->SessionController()->SessionData();
    if (!sessionData || !sessionData->isSessionReal || launchParameters->TileId.isEmpty()
        || launchParameters->Arguments.isEmpty())
        co_return false;
    // A copy, because the member can be set again while the answer is awaited.
    const LaunchParameters parameters = *launchParameters;
    auto* navigation = corvaneViewModel->NavigationController();
    bool opened = false;
    // Arguments picks the kind and TileId the item: "radio" fetches the station with that id and
    // opens SingleRadioPage. Any other text than the two handled here opens nothing, is logged,
    // and still counts as tried.
    if (parameters.Arguments == u"radio") {
        if (auto* radio = dynamic_cast<ViewModel::RadioNavigationViewModel*>(navigation->RadioNavigation())) {
            auto answer = co_await radio->GetRadioItemFromUid(parameters.TileId, QStringLiteral("radio"));
            // An answer can arrive without the wanted item in it, and the page is opened only when
            // the item is there.
            if (answer && answer->IsSingleViewPresent<Types::Radio::BroadcastRadioSingleStationEntity>()) {
                if (navigation->PageNavigation())
                    navigation->PageNavigation()->SetNavigationButtonsState(answer);
                opened = frame->Navigate(QStringLiteral("SingleRadioPage"),
                                         QVariant::fromValue(ViewModel::NavigationTuple{corvaneViewModel.get(), answer,
                                                                                        QStringLiteral("")}));
            }
        }
    } else if (parameters.Arguments == u"podcast") {
        if (auto* podcast = dynamic_cast<ViewModel::PodcastNavigationViewModel*>(navigation->PodcastNavigation())) {
            auto answer = co_await podcast->GetPodcastItemFromUid(parameters.TileId, QStringLiteral("podcast"));
            if (answer && answer->IsSingleViewPresent<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>()) {
                if (navigation->PageNavigation())
                    navigation->PageNavigation()->SetNavigationButtonsState(answer);
                opened = frame->Navigate(QStringLiteral("EpisodePage"),
                                         QVariant::fromValue(ViewModel::NavigationTuple{corvaneViewModel.get(), answer,
                                                                                        QStringLiteral("")}));
            }
        }
    }
    // Used once: a restart after a lost connection must not bring the user back to the tile's
    // page.
    launchParameters.reset();
    // An item that is gone (or a page this build cannot show) leaves no empty frame.
    if (!opened)
        log(QStringLiteral("The tile's item could not be opened: ") + parameters.Arguments);
    co_return true;
}

QCoro::Task<> MainPage::SendClientInfo()
{
    auto* session = corvaneViewModel->SessionController();
    const auto& servers = session->DiscoveredServers();
    // Nothing is sent when no server was discovered; otherwise the first of the list is used. The
    // view model must exist, which holds for the one caller, LoadPage.
    if (!servers || !servers->server || servers->server->isEmpty())
        co_return;
    const QString server = servers->server->first();
    const QString sessionId = session->SessionData() ? session->SessionData()->session_id : QString();
    auto info = co_await Api::Session::UserAPI::SendClientInfo(server, sessionId);
    session->SetDialogInfo(info);
    const auto& dialogInfo = session->DialogInfo();
    if (!dialogInfo)
        co_return;
    const bool ads = dialogInfo->AppAdInfo() && dialogInfo->AppAdInfo()->IsAdInfoPresents();
    // Works in both directions: an answer without ad info hides the entries again if they were
    // visible.
    if (ads != platformsVisible) {
        platformsVisible = ads;
        Q_EMIT platformsVisibleChanged();
    }
    const auto family = Common::LocalSettings::GetDeviceFamily();
    // The footer banner is kept to these three device families. On others the info stays in the
    // session, and no banner is requested.
    if (dialogInfo->FooterInfo()
        && (family == Common::DeviceFamily::DESKTOP || family == Common::DeviceFamily::TABLET
            || family == Common::DeviceFamily::SURFACEHUB)) {
        footerDialogInfo = QVariant::fromValue(dialogInfo);
        Q_EMIT footerDialogInfoChanged();
    }
}

void MainPage::SetWorkingMode(AppWorkingMode mode)
{
    HouseKeeper::ApplicationWorkingMode = mode;
    // The flag has a meaning only in the server mode, so going to another mode clears it. When a
    // start fails at the server, the flag keeps the value it had.
    if (mode != AppWorkingMode::OFFLINE_DUE_TO_SERVER_PROBLEMS)
        offlineByServerReport = false;
    AppState::Instance().Refresh();
}

void MainPage::MoveAppToOnlineMode()
{
    // Switches only networkEntriesEnabled; the working mode is set by the callers beforehand. The
    // early return keeps repeated starts from sending notices without a change.
    if (networkEntriesEnabled)
        return;
    networkEntriesEnabled = true;
    Q_EMIT networkEntriesEnabledChanged();
}

void MainPage::MoveAppToOfflineMode()
{
    if (!networkEntriesEnabled)
        return;
    networkEntriesEnabled = false;
    Q_EMIT networkEntriesEnabledChanged();
}

// Connector reports

QCoro::Task<> MainPage::Connector_OnInternetStatusWasChanged(bool isInternetConnectionActive)
{
    const auto held = starts.hold();
    ++startsAsked;
    const auto asked = qScopeGuard([this] { --startsAsked; });
    auto turn = co_await startGate.lock();
    if (!corvaneViewModel)
        co_return;
    // Looked at in turn: a restart queued before this one may have changed it.
    const AppWorkingMode mode = HouseKeeper::ApplicationWorkingMode;
    // Losing the connection matters only while online, and regaining it only while offline. If
    // false and then true arrive quickly, the first restart may already find the internet back and
    // end online; the second report then sees ONLINE and does nothing.
    const bool restart = isInternetConnectionActive
        ? (mode == AppWorkingMode::OFFLINE_DUE_TO_INTERNET_PROBLEMS || mode == AppWorkingMode::UNKNOWN
           || (mode == AppWorkingMode::OFFLINE_DUE_TO_SERVER_PROBLEMS && offlineByServerReport))
        : mode == AppWorkingMode::ONLINE;
    if (!restart)
        co_return;
    // Stopped before the restart, because the INTERNET trigger activates the modules anew.
    co_await corvaneViewModel->StopActivity();
    // StartCorvane would ask for the gate that this handler already holds, so the form that
    // expects it to be held is called.
    co_await StartCorvaneInTurn(AppStartTrigger::INTERNET, true, QString(), QString(), std::nullopt);
}

QCoro::Task<> MainPage::Connector_OnConnectorFoundTheRediscoveryCommand()
{
    const auto held = starts.hold();
    ++startsAsked;
    const auto asked = qScopeGuard([this] { --startsAsked; });
    auto turn = co_await startGate.lock();
    // No mode is checked here, unlike for an internet report: the command asks for a new session
    // even while the app is online.
    co_await StartCorvaneInTurn(AppStartTrigger::REDISCOVERY, true, QString(), QString(), std::nullopt);
}

void MainPage::Connector_OnServerUnavailable()
{
    // During a start the start itself decides the mode.
    if (!corvaneViewModel || startsAsked > 0 || HouseKeeper::ApplicationWorkingMode != AppWorkingMode::ONLINE)
        return;
    log(QStringLiteral("The server is unavailable: offline until the next start"));
    SetWorkingMode(AppWorkingMode::OFFLINE_DUE_TO_SERVER_PROBLEMS);
    // Marks an offline state that came from a report while online, not from a failed start. It
    // lets a later report of active internet restart the app. No start is made here, and the page
    // on screen stays.
    offlineByServerReport = true;
    MoveAppToOfflineMode();
}

// Menu

bool MainPage::NavigateWithTuple(const QString& pageName)
{
    // The tuple has no answer in it, unlike the ones for tiles, which carry the fetched item.
    // Before the load its view model is null as well.
    return frame->Navigate(
        pageName, QVariant::fromValue(ViewModel::NavigationTuple{corvaneViewModel.get(), nullptr, QStringLiteral("")}));
}

void MainPage::NavigateEntry(const QString& handler, const QString& pageName)
{
    if (!frame->stackView()) {
        log(QStringLiteral("CATCH ERROR : ") + kClass + QStringLiteral(" : ") + handler
            + QStringLiteral(" : UI element is NULL"));
        return;
    }
    // An empty frame means no start has put a page up yet. The click is dropped, since the start
    // will choose the first page itself.
    if (frame->IsEmpty())
        return;
    NavigateWithTuple(pageName);
    // An overlay pane covers the page, so it closes after the choice; a pane beside the page stays
    // open.
    if (frame->IsPaneOverlay())
        frame->ClosePane();
}

void MainPage::homeButton_Click() { NavigateEntry(QStringLiteral("homeButton_Click"), DASHBOARD_PAGE); }
void MainPage::radioButton_Click() { NavigateEntry(QStringLiteral("radioButton_Click"), QStringLiteral("RadioPage")); }
void MainPage::podcastButton_Click()
{
    NavigateEntry(QStringLiteral("podcastButton_Click"), QStringLiteral("PodcastPage"));
}
void MainPage::recordingButton_Click()
{
    NavigateEntry(QStringLiteral("recordingButton_Click"), QStringLiteral("RecordPage"));
}
void MainPage::adButton_Click() { NavigateEntry(QStringLiteral("adButton_Click"), QStringLiteral("AdPage")); }
void MainPage::settingsButton_Click()
{
    NavigateEntry(QStringLiteral("settingsButton_Click"), QStringLiteral("SettingsPage"));
}
void MainPage::signinButton_Click()
{
    // The stored sign-in state decides, so the same entry leads to the profile or to the sign-in
    // form.
    NavigateEntry(QStringLiteral("signinButton_Click"),
                  Common::LocalSettings::IsSignedin() ? QStringLiteral("ProfilePage") : QStringLiteral("SigninPage"));
}

void MainPage::spawnFooterButton_Click()
{
    QPointer<MainPage> self(this);
    RunHandler(QStringLiteral("spawnFooterButton_Click"), [self]() -> QCoro::Task<> {
        // Held until the playing item's page is open, so taps meanwhile are dropped.
        const ActionLockGuard lock;
        // A lock that is not owned means another action is still under way. The page and its view
        // model are checked too, as the body works through a weak pointer.
        if (!lock.owns() || !self || !self->corvaneViewModel)
            co_return;
        auto* viewModel = self->corvaneViewModel.get();
        auto* playback = viewModel->PlaybackController();
        if (!playback || !playback->States() || !playback->States()->IsFooterVisible())
            co_return;
        co_await playback->SpawnFromFooter(viewModel);
    });
}

QObject* MainPage::VellumbarState() const
{
    // Null as long as one link of the chain is missing. The markup reads it again on
    // vellumbarStateChanged, sent after the load's wiring and whenever the playback module changes
    // its vellumbar.
    auto* playback = corvaneViewModel ? corvaneViewModel->PlaybackController() : nullptr;
    auto* vellumbar = playback ? playback->Vellumbar() : nullptr;
    return vellumbar ? vellumbar->VellumbarComponentState() : nullptr;
}

void MainPage::InstallDialogService()
{
    // Called at the end of each start, so the same pointer may be set repeatedly. The page keeps
    // ownership of the dialogs, and the destructor takes the pointer back from MessageShower.
    ViewModel::Message::MessageShower::SetDialogService(dialogs.get());
    if (!corvaneViewModel)
        return;
    if (auto* tiles = dynamic_cast<ViewModel::TilesViewModel*>(corvaneViewModel->NavigationController()->TilesViewModel()))
        tiles->SetDialogService(dialogs.get());
}

void MainPage::InstallFooterVideoHost()
{
    auto* playback = corvaneViewModel ? corvaneViewModel->PlaybackController() : nullptr;
    // The box gets a plain pointer while the page owns the host. A replaced box knows nothing of
    // it, which is why videoBoxChanged leads here again.
    if (auto* box = playback ? playback->VideoBox() : nullptr)
        box->SetFooterVideoGridContainer(footerVideoHost.get());
}

void MainPage::ShowFooterBanner()
{
    auto* banner = findChild<FooterDialogControl*>(QStringLiteral("footerDialogControl"));
    if (!banner)
        return;
    // Passed again before the info, because the banner may not have been in the markup yet when
    // LoadPage looked for it.
    if (windowState)
        banner->SetWindowState(windowState);
    banner->SetBannerInfo(Common::DialogType::FOOTER_INFO,
                          footerDialogInfo.value<std::shared_ptr<Types::ClientInfo::DialogInfo>>(),
                          Common::LocalSettings::GetDeviceFamily());
}

// UI callback

void MainPage::UpdateSessionUI(const QString&, const QString&, const std::shared_ptr<Types::Session::SessionDataModel>&)
{
    if (!corvaneViewModel)
        return;
    // The arguments are not used; the session controller is asked instead. Only the two account
    // pages react: signing in on SigninPage leads to ProfilePage, signing out on ProfilePage leads
    // back, and any other page stays.
    const bool signedIn = corvaneViewModel->SessionController()->SignedIn();
    const QString shown = frame->CurrentRegisteredName();
    if (shown == u"SigninPage" && signedIn)
        NavigateWithTuple(QStringLiteral("ProfilePage"));
    else if (shown == u"ProfilePage" && !signedIn)
        NavigateWithTuple(QStringLiteral("SigninPage"));
}

void MainPage::BlockUI(const QString& message)
{
    // The progress message stays until UnblockUI. A start calls that on its way out, even when it
    // fails, so a caller may block the UI and leave the release to the start.
    if (corvaneViewModel)
        corvaneViewModel->MessageShowing()->ShowMessageProgress(message, true);
}

void MainPage::UnblockUI()
{
    if (corvaneViewModel)
        corvaneViewModel->MessageShowing()->HideMessageProgress();
}

QCoro::Task<> MainPage::ShowWindowsLibraryError()
{
    // CommandInvokedHandler receives the position in this list, so the order here and the numbers
    // there must change together.
    const QStringList commands{Localization::GetString(QStringLiteral("error_FolderError_FixWindowsButton")),
                               Localization::GetString(QStringLiteral("error_FolderError_CustomFolderButton")),
                               Localization::GetString(QStringLiteral("error_FolderError_CancelButton"))};
    const int chosen = co_await dialogs->ShowCommands(
        Localization::GetString(QStringLiteral("error_FolderError_Title")),
        Localization::GetString(QStringLiteral("error_FolderError_Message")), commands, 0, 2);
    CommandInvokedHandler(chosen);
}

void MainPage::CommandInvokedHandler(int id)
{
    // 0 explains how to repair the folder and 1 opens the settings for choosing another. The
    // cancel button's 2 and any other value do nothing. The help text has to be awaited, hence
    // RunHandler in this plain method.
    if (id == 0) {
        RunHandler(QStringLiteral("CommandInvokedHandler"), [this]() -> QCoro::Task<> {
            co_await PromptMessage(Localization::GetString(QStringLiteral("error_FolderErrorHelp_Title")),
                                   Localization::GetString(QStringLiteral("error_FolderErrorHelp_Message")));
        });
    } else if (id == 1) {
        NavigateWithTuple(QStringLiteral("SettingsPage"));
    }
}

QCoro::Task<QString> MainPage::PromptPasswordInput(const QString& title, const QString& message)
{
    // The last argument is the one difference from PromptInput.
    co_return co_await dialogs->AskText(title, message, true);
}

QCoro::Task<QString> MainPage::PromptInput(const QString& title, const QString& message)
{
    co_return co_await dialogs->AskText(title, message, false);
}

QCoro::Task<QString> MainPage::PromptMessage(const QString& title, const QString& message)
{
    QStringList buttons{DialogHost::OK};
    co_await dialogs->ShowMessage(title, message, std::move(buttons));
    // Always empty, as a message has no text to enter; what callers gain from awaiting it is that
    // the dialog has ended.
    co_return QString();
}

} // namespace Corvane::Views
