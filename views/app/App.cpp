/*
 * Drives the application's life around one main window: it prepares settings, crash reports and
 * logging, loads the window, passes launch parameters to the main page and waits for running work
 * at the stop. Launches and activations take the same semaphore, so one start runs at a time. The
 * first to succeed sets appLaunched, and later ones raise the existing window and hand over what
 * they bring. The window is raised when the first page has loaded or a wait runs out, and the
 * video output opens after the first drawn frame. Background tasks hold m_backgroundWork, which
 * WaitForWork drains. A failed start still tries to open the window.
 */
#include "views/app/App.h"

#include "api/requests/Core.h"
#include "common/HouseKeeper.h"
#include "common/files/FolderWorker.h"
#include "common/log/ImprovedLogger.h"
#include "common/settings/LocalSettings.h"
#include "common/skins/AppConfig.h"
#include "platform/app/Diagnostics.h"
#include "platform/app/QuitPath.h"
#include "platform/app/RunMarker.h"
#include "platform/app/SleepWatcher.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOnPool.h"
#include "platform/core/Clock.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/media/MediaControls.h"
#include "platform/media/PlayerKeeper.h"
#include "platform/media/VideoSurface.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/AppFolders.h"
#include "platform/sysinfo/SystemInfo.h"
#include "viewmodel/CorvaneViewModel.h"
#include "views/app/QuickWindowState.h"
#include "views/app/SettingsInitializer.h"
#include "views/module/ViewsModule.h"
#include "views/pages/VideoGridContainer.h"
#include "views/shell/Frame.h"
#include "views/shell/MainPage.h"
#include "views/skin/Skin.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

#include <stdexcept>

namespace Corvane::Views {

using Common::HouseKeeper;
using Common::Logs::ImprovedLogger;
using Common::Logs::ImprovedLogMessage;
using Platform::ExecutionState;

namespace {

void log(const QString& shortLog) { ImprovedLogger::Instance().AddToLog(ImprovedLogMessage(shortLog, QString())); }

// ReadLogSafe returns such a line in place of the log text when it cannot read the file, so the
// time is UTC and marks the attempt to read.
QString timeStamped(const QString& text)
{
    return QStringLiteral("[") + Platform::Clock::current().utcNow().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"))
        + QStringLiteral("]: ") + text;
}

// A tile id came from outside: in the log it cannot start a line of its own.
QString describe(const LaunchParameters& parameters)
{
    // Percent encoding turns a line break into %0A and leaves ASCII only, so fromLatin1 loses
    // nothing.
    return parameters.Arguments + u' ' + QString::fromLatin1(QUrl::toPercentEncoding(parameters.TileId));
}

} // namespace

App::App() : App(Options{}) {}

App::App(Options options, QObject* parent)
    : QObject(parent), m_runMarker(options.runMarker ? *options.runMarker : Platform::RunMarker::instance()),
      m_mainWindowUrl(options.mainWindow.isEmpty() ? ViewsModule::qmlUrl(QStringLiteral("Main.qml"))
                                                   : options.mainWindow),
      m_sleepWatcher(std::make_unique<Platform::SleepWatcher>(options.sleepBusAddress))
{
    // The stored theme style (its default is stored on first read); the skin of the window's
    // engine turns it into the light or dark look.
    Common::LocalSettings::AppThemeStyle();
    // Both slots are bound to this object, so the connections end with it.
    connect(m_sleepWatcher.get(), &Platform::SleepWatcher::goingToSleep, this, &App::OnSuspending);
    connect(m_sleepWatcher.get(), &Platform::SleepWatcher::wokeUp, this, &App::App_Resuming);
}

App::~App()
{
    // The order matters. The hook goes first because it leads back into this object. The
    // subscription goes before the window state it came from, and the window state before the
    // engine that owns its window. The static surface pointer is cleared last, while
    // m_videoSurface still exists, because members are destroyed after this body.
    Platform::MediaControls::setRaiseHook({});
    m_visibilitySubscription = {};
    m_windowState.reset();
    m_engine.reset();
    VideoGridContainer::SetVideoSurface(nullptr);
}

QCoro::Task<> App::OnLaunched(LaunchActivatedEventArgs e)
{
    // The guard is held across every wait below. A second launch that arrives while the first is
    // still starting resumes here afterwards and finds appLaunched and the window already set.
    auto guard = co_await semaphoreSlimObject.lock();
    const bool first = !appLaunched;
    try {
        co_await SetDefaultSettings();
        co_await Start(e);
        SetupNotifications();
        // Set last, because SetDefaultSettings, StartWithParameters and SetupNotifications all
        // read it to recognise the first start. After a failure it stays false, so the next launch
        // goes through the whole preparation again.
        appLaunched = true;
    } catch (...) {
        // A handler cannot contain co_await, so the recovery has to be an ordinary synchronous
        // call.
        recoverFromFailedStart(QStringLiteral("launch"), std::current_exception());
    }
    if (!first)
        log(QStringLiteral("App launched again by a later start"));
}

QCoro::Task<> App::OnActivated(ExecutionState previousExecutionState)
{
    auto guard = co_await semaphoreSlimObject.lock();
    // Comes before any preparation, so an existing window reacts at once. Without a window this
    // call shows nothing, and the start below opens one.
    raiseWindow();
    try {
        // True only if no launch or activation has succeeded yet. This path then does the work of
        // a first launch, without tile parameters.
        if (!appLaunched) {
            co_await SetDefaultSettings();
            co_await StartWithParameters(std::nullopt, previousExecutionState);
            SetupNotifications();
            appLaunched = true;
        }
        log(QStringLiteral("App activated by a later start"));
    } catch (...) {
        recoverFromFailedStart(QStringLiteral("activation"), std::current_exception());
    }
}

MainPage* App::MainPageView() const { return m_mainPage.data(); }

ViewModel::CorvaneViewModel* App::ViewModelRoot() const { return m_mainPage ? m_mainPage->ViewModelRoot() : nullptr; }

std::optional<LaunchParameters> App::TakeLaunchParameters()
{
    // The member is emptied before the signal, so a slot that looks at it finds nothing waiting. A
    // second call returns none and emits nothing.
    auto taken = std::exchange(m_launchParameters, std::nullopt);
    if (taken)
        Q_EMIT launchParametersChanged();
    return taken;
}

void App::recoverFromFailedStart(const QString& step, std::exception_ptr failure)
{
    const QString text = Platform::exceptionText(failure);
    log(QStringLiteral("The %1 failed: %2; the window opens with the settings written so far").arg(step, text));
    Platform::diagnosticLog(QStringLiteral("The %1 failed").arg(step), text);
    try {
        // openWindow sets m_window only after a successful load, so a start that failed before or
        // during the load gets another try here. If that throws too, the failure goes to the
        // diagnostic log and does not leave the launch coroutine.
        if (!m_window)
            openWindow();
        raiseWindow();
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("The main window could not be opened"),
                                Platform::exceptionText(std::current_exception()));
    }
}

// Lifecycle

void App::OnSuspending()
{
    appResumed = false;
    appSuspended = true;
    m_runMarker.markSuspended();
}

void App::App_Resuming()
{
    appResumed = true;
    appSuspended = false;
    m_runMarker.markResumed();
    // Whether the log opens again does not matter to the app.
    ImprovedLogger::Instance().OpenLog(true, QString(LOG_NAME), true);
}

void App::App_EnteredBackground()
{
    HouseKeeper::ApplicationLifeCircleState = Common::AppLifeCircleState::BACKGROUND;
    log(QStringLiteral("App entered background"));
}

void App::App_LeavingBackground()
{
    HouseKeeper::ApplicationLifeCircleState = Common::AppLifeCircleState::FOREGROUND;
    log(QStringLiteral("App leaving background"));
}

void App::onVisibilityChanged()
{
    // m_windowState is set here: the subscription that leads to this call is made after it and
    // dropped before it.
    const bool background = !m_windowState->IsVisible();
    // Only a real change passes. If two notifications come while the window is hidden, the first
    // logs the move to the background and the second returns here.
    if (background == m_inBackground)
        return;
    m_inBackground = background;
    if (background)
        App_EnteredBackground();
    else
        App_LeavingBackground();
}

// Start-up

QCoro::Task<> App::SetDefaultSettings()
{
    // Runs again after a failed start, since appLaunched is still false then. If InitHockeyApp
    // throws, the cleaning and the rest of the start are skipped and the caller's handler opens
    // the window.
    if (appLaunched)
        co_return;
    SettingsInitializer::InitializeDefaultSettings();
    SettingsInitializer::InitializeDefaultFiles();
    SetDeviceFamilyType();
    InitHockeyApp();
    ClearTemporaryFiles();
}

void App::SetDeviceFamilyType()
{
    const QString family = Platform::SystemInfo::deviceFamily();
    // A stored MOBILE is kept whatever the system reports. Any other stored value is written anew,
    // and every family except "Windows.Mobile" becomes DESKTOP.
    if (Common::LocalSettings::GetDeviceFamily() == Common::DeviceFamily::MOBILE)
        return;
    Common::LocalSettings::SetDeviceFamily(family == u"Windows.Mobile" ? Common::DeviceFamily::MOBILE
                                                                       : Common::DeviceFamily::DESKTOP);
}

void App::InitHockeyApp()
{
    const QString folder = Common::FolderWorker().GetFolderForLogging();
    // Read before StartLogging opens the log for this run. A null folder means there is none, and
    // a fixed text takes the place of the log.
    const QString logText = folder.isNull() ? QStringLiteral("Library log folder error")
                                            : ReadLogSafe(folder, QStringLiteral("log-1.txt"));
    const QString reports = Platform::AppFolders::localFolder() + QStringLiteral("/Crash Reports");
    // Listed before install makes this run's report file, so that file is not counted as an
    // earlier one. The names wait in the member until the log is open, and StartWithParameters
    // writes them there.
    m_earlierCrashReports = Platform::Diagnostics::earlierReports(reports);
    const QString appId = Common::AppConfig::Instance().getString(Common::AppConfig::keys::HockeyAppId);
    if (!Platform::Diagnostics::install(reports, appId, QCoreApplication::applicationVersion(), logText))
        throw std::runtime_error("the crash report file cannot be made in " + reports.toStdString());
}

void App::ClearTemporaryFiles()
{
    // Runs beside the rest of the start: it leaves the files that this run made since it began.
    Platform::fireAndForget(
        [hold = m_backgroundWork.hold()]() -> QCoro::Task<> {
            // Deleting files can take long, so it runs on the pool. The hold captured by the
            // closure is what makes WaitForWork wait for it.
            co_await Platform::runOnPool([] { Common::FolderWorker().CleanTemporaryFiles(); });
        },
        QStringLiteral("Cleaning the temporary recording files"));
}

QCoro::Task<> App::Start(const LaunchActivatedEventArgs& e)
{
    std::optional<LaunchParameters> parameters;
    // Both parts are needed. Arguments "a" with an empty tile id give no parameters, and the start
    // goes on as a plain launch.
    if (!e.Arguments.isEmpty() && !e.TileId.isEmpty())
        parameters = LaunchParameters{e.Arguments, e.TileId};
    co_await StartWithParameters(std::move(parameters), e.PreviousExecutionState);
}

QCoro::Task<> App::StartWithParameters(std::optional<LaunchParameters> launchParameters, ExecutionState executionState)
{
    // First start only. The version is set before the log line that reads it, and the log is
    // opened before anything is written about this run or earlier crash reports.
    if (!appLaunched) {
        const auto version = Platform::SystemInfo::appVersion();
        Api::Core::SetCorvaneVersion(
            QStringLiteral("%1.%2.%3.%4").arg(version[0]).arg(version[1]).arg(version[2]).arg(version[3]));
        co_await StartLogging(executionState);
        log(QStringLiteral("Corvane %1 (%2) started on %3")
                .arg(Api::Core::CorvaneVersion(), Platform::SystemInfo::architecture(), QSysInfo::prettyProductName()));
        for (const QString& report : std::as_const(m_earlierCrashReports))
            log(QStringLiteral("An earlier run left a crash report: ") + report);
    }
    // A later launch hands its parameters to the window there is; only the first opens one.
    SetLaunchParameters(std::move(launchParameters), executionState);
    if (m_window) {
        raiseWindow();
        co_return;
    }
    openWindow();
    showWithFirstPage();
}

QCoro::Task<> App::StartLogging(ExecutionState executionState)
{
    // Opening the log touches files, so it happens on the pool. Waiting for it keeps the next line
    // from being written before the log is open.
    co_await Platform::runOnPool([executionState] { return ImprovedLogger::Instance().OpenLogAfter(executionState); });
    log(QStringLiteral("Application started after ") + ExecutionStateName(executionState));
}

void App::SetupNotifications()
{
    // Both callers come here before they set appLaunched, so the line appears on a first start.
    if (!appLaunched)
        log(QStringLiteral("Notifications: no store channel to register"));
}

void App::SetLaunchParameters(std::optional<LaunchParameters> launchParameters, ExecutionState executionState)
{
    // Stored even without parameters. Parameters that are still waiting stay in that case, while
    // new ones replace them.
    m_launchExecutionState = executionState;
    if (!launchParameters)
        return;
    log(QStringLiteral("Launch parameters waiting for the main page: ") + describe(*launchParameters));
    m_launchParameters = std::move(launchParameters);
    Q_EMIT launchParametersChanged();
    handOverLaunchParameters();
}

void App::handOverLaunchParameters()
{
    // Called when parameters arrive and again when the main page is found, because either can come
    // first. On a first launch the parameters come before the page and wait until openWindow calls
    // this.
    if (!m_mainPage || !m_launchParameters)
        return;
    m_mainPage->SetLaunchParameters(TakeLaunchParameters(), m_launchExecutionState);
    // A page that has not started gets the parameters before mainPage_Loaded runs. One that has
    // started is past that point and must be told to open the item.
    if (m_mainPage->Started())
        Platform::fireAndForget(
            [page = m_mainPage]() -> QCoro::Task<> {
                if (page)
                    co_await page->ActivateLaunchParameters();
            },
            QStringLiteral("Opening the item of a later launch"));
}

void App::openWindow()
{
    // The surface is made once and survives a failed load, so a second call from
    // recoverFromFailedStart uses it again. It is announced to VideoGridContainer before the load
    // creates the window's items.
    if (!m_videoSurface) {
        loadPlayerElements();
        m_videoSurface = std::make_unique<Platform::VideoSurface>();
        // Whichever opens it, after the first frame or a video before, the shared player takes it.
        connect(m_videoSurface.get(), &Platform::VideoSurface::opened, this,
                [surface = m_videoSurface.get()] { surface->useWith(&Platform::PlayerKeeper::Instance().Player()); });
        VideoGridContainer::SetVideoSurface(m_videoSurface.get());
    }
    // The engine stays local until the window is known to be good. If the load fails, the throw
    // destroys it and m_engine and m_window remain unset, which is what allows another try.
    auto engine = std::make_unique<QQmlApplicationEngine>();
    ViewsModule::prepareEngine(*engine);
    // Logos, covers and the captcha come through "image://remote/" over the app's HTTP client.
    ViewsModule::installRemoteImages(*engine, Platform::HttpClient::defaultSettings(), QString());
    engine->load(m_mainWindowUrl);
    const auto roots = engine->rootObjects();
    auto* window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
    if (!window)
        throw std::runtime_error("the main window did not load from " + m_mainWindowUrl.toString().toStdString());
    // Done before the window is raised, so the first frame already has the stored theme.
    if (auto* skin = engine->singletonInstance<Skin*>(qmlTypeId("Corvane.Views", 1, 0, "Skin")))
        skin->SetAppThemeStyle(Common::LocalSettings::AppThemeStyle());
    m_engine = std::move(engine);
    m_window = window;
    m_windowState = std::make_unique<QuickWindowState>(window);
    m_visibilitySubscription = m_windowState->SubscribeVisibilityChanged([this] { onVisibilityChanged(); });
    // Connected before the window is raised, so the first frame is not missed.
    openVideoOutputAfterFirstFrame();
    // The desktop's media controls offer to raise the window from now on; the view models,
    // which register the controls, come after this.
    Platform::MediaControls::setRaiseHook([app = QPointer<App>(this)] {
        if (!app)
            return;
        log(QStringLiteral("Window raised from the media controls"));
        app->raiseWindow();
    });
    log(QStringLiteral("Main window opened"));
    // The main page makes the view models and starts the session, with the tile's parameters
    // of this launch.
    m_mainPage = window->findChild<MainPage*>();
    if (m_mainPage) {
        // The page gets its window state, surface and parameters before mainPage_Loaded starts it.
        m_mainPage->SetWindowState(m_windowState.get());
        m_mainPage->SetVideoSurface(m_videoSurface.get());
        handOverLaunchParameters();
        // Before the start: its first page may load before the start's first wait.
        m_firstShowPending = true;
        // raiseWindow drops this connection on its first call, so later page changes do not pull
        // the window to the front.
        m_firstShow = connect(m_mainPage->FrameView(), &Frame::pageLoaded, this, &App::raiseWindow);
        m_mainPage->mainPage_Loaded();
    }
}

void App::showWithFirstPage()
{
    // Without a main page, or with its first page loaded already, there is nothing to wait for.
    if (!m_firstShowPending) {
        // The page may have loaded inside mainPage_Loaded, in which case raiseWindow has already
        // cleared the flag.
        raiseWindow();
        return;
    }
    // Upper limit for the wait, so a slow or failing first page cannot keep the window back. The
    // flag is tested again because the page may have loaded in the meantime.
    QTimer::singleShot(kFirstShowWait, this, [this] {
        if (m_firstShowPending)
            raiseWindow();
    });
}

void App::raiseWindow()
{
    // Whoever calls first ends the wait: the loaded page, the timer, a later start or the media
    // controls.
    if (m_firstShowPending) {
        m_firstShowPending = false;
        disconnect(m_firstShow);
    }
    if (!m_window)
        return;
    // showNormal brings back a minimized window, but it would also take a maximized or full-screen
    // one out of its state, so a visible window gets show instead.
    if (m_window->visibility() == QWindow::Minimized || m_window->visibility() == QWindow::Hidden)
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void App::loadPlayerElements()
{
    Platform::fireAndForget(
        [hold = m_backgroundWork.hold()]() -> QCoro::Task<> {
            // WaitForWork waits for this load too, through the hold.
            co_await Platform::runOnPool([] { Platform::PlayerKeeper::loadElements(); });
        },
        QStringLiteral("Loading the player's elements"));
}

void App::openVideoOutputAfterFirstFrame()
{
    // Swapped on the render thread; frames queued before the first is handled change nothing.
    m_firstFrame = connect(
        m_window, &QQuickWindow::frameSwapped, this,
        [this] {
            // After the disconnect below the connection tests false, which is how frames already
            // queued are recognised.
            if (!m_firstFrame)
                return;
            disconnect(m_firstFrame);
            // A frame drawn while the app stops comes after the stop's wait for background work.
            if (Platform::QuitPath::quitting())
                return;
            Platform::fireAndForget(
                [hold = m_backgroundWork.hold(),
                 surface = QPointer<Platform::VideoSurface>(m_videoSurface.get())]() -> QCoro::Task<> {
                    // The slow loading runs on the pool, and the surface is opened after it. The
                    // pointer is tested then because the surface may have been destroyed during
                    // the wait.
                    co_await Platform::runOnPool([] { Platform::VideoSurface::loadElements(); });
                    if (surface && surface->open())
                        log(QStringLiteral("Video output ready"));
                },
                QStringLiteral("Opening the video output"));
        },
        Qt::QueuedConnection);
}

QCoro::Task<> App::WaitForWork(QPointer<App> app)
{
    // The app can go away during any of the waits, so the pointer is tested again after each one.
    if (!app)
        co_return;
    {
        // Taken and released at once: it only waits until a running launch or activation has
        // ended. This comes before draining because a start can still add background work.
        auto guard = co_await app->semaphoreSlimObject.lock();
    }
    if (app)
        co_await app->m_backgroundWork.drained();
    // The session start of the main page (and a restart under way) ends before the page goes.
    if (app && app->m_mainPage)
        co_await app->m_mainPage->WaitForStarts();
}

QCoro::Task<> App::StopActivity(QPointer<App> app)
{
    // Without a main page there are no view models, and so nothing to stop.
    if (!app || !app->ViewModelRoot())
        co_return;
    log(QStringLiteral("Stopping the recordings and downloads"));
    co_await app->ViewModelRoot()->StopActivity();
}

QString App::ReadLogSafe(const QString& destinationFolder, const QString& logFile)
{
    // Does not report failure separately: a missing or unreadable file gives a time-stamped reason
    // as the text, which then goes into the crash report setup.
    QFile file(destinationFolder + u'/' + logFile);
    if (!file.exists())
        return timeStamped(QStringLiteral("Log file not found"));
    if (!file.open(QIODevice::ReadOnly))
        return timeStamped(file.errorString());
    return QString::fromUtf8(file.readAll());
}

QString App::ExecutionStateName(ExecutionState state)
{
    switch (state) {
    case ExecutionState::NotRunning: return QStringLiteral("NotRunning");
    case ExecutionState::Running: return QStringLiteral("Running");
    case ExecutionState::Suspended: return QStringLiteral("Suspended");
    case ExecutionState::Terminated: return QStringLiteral("Terminated");
    case ExecutionState::ClosedByUser: return QStringLiteral("ClosedByUser");
    }
    // Reached only by a value outside the enumeration. Without a default case the compiler can
    // warn when a new state is not handled.
    return QString();
}

} // namespace Corvane::Views
