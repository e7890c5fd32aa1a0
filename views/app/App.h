#pragma once

#include "platform/app/ExecutionState.h"
#include "platform/async/AsyncGate.h"
#include "platform/async/WorkCounter.h"
#include "platform/core/EventSubscription.h"
#include "views/app/LaunchActivatedEventArgs.h"
#include "views/app/LaunchParameters.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QQmlApplicationEngine;

namespace Corvane::ViewModel {
class CorvaneViewModel;
}

namespace Corvane::Platform {
class RunMarker;
class SleepWatcher;
class VideoSurface;
} // namespace Corvane::Platform

namespace Corvane::Views {

class MainPage;
class QuickWindowState;

// The application object: lives for the process, opens the main window at the first
// activation and follows the app's lifecycle.
//
// Launches and activations run one at a time under one gate, released on every path. The
// first of them runs the one-time start-up (settings defaults and files, device family, crash
// report with the previous run's log, clean-up of leftover recording files, skin, version,
// log) and opens the window; a later one hands its tile parameters over and raises the window.
// From the window's opening on, the desktop's media controls can raise it too (Raise).
// A start-up step that fails is logged and the window opens all the same with the defaults
// written until then; the next launch tries the one-time steps again.
//
// Lifecycle: the machine going to sleep marks the run suspended; waking reopens the log to
// append. The window hidden or minimised is the background, shown again the foreground
// (HouseKeeper's life-cycle state and a log line each).
//
// UI thread only; every coroutine resumes there.
class App : public QObject {
    Q_OBJECT

public:
    struct Options {
        // Where the run's state is kept; null: the app's own marker.
        Platform::RunMarker* runMarker = nullptr;
        // The bus the login manager is watched on; empty: the system bus.
        QString sleepBusAddress;
        // The markup of the main window; empty: the module's Main.qml.
        QUrl mainWindow;
    };

    static constexpr QLatin1String LOG_NAME{"log"};
    // The longest the first window waits for its first page before it shows.
    static constexpr std::chrono::milliseconds kFirstShowWait{500};

    App();
    explicit App(Options options, QObject* parent = nullptr);
    ~App() override;

    QCoro::Task<> OnLaunched(LaunchActivatedEventArgs e);
    // Any other activation (a later start without a tile, the desktop's Activate): the window
    // is raised; the one-time start-up runs when no launch has completed it yet.
    QCoro::Task<> OnActivated(Platform::ExecutionState previousExecutionState);

    // Null until the first activation opened it.
    QQuickWindow* MainWindow() const { return m_window; }
    // The main window as the view models see it; null until it exists.
    QuickWindowState* WindowState() const { return m_windowState.get(); }
    // The main page of the window; null until the window has loaded.
    MainPage* MainPageView() const;
    // The shared player's video output, made with the window and opened after its first frame
    // (or by a video that plays before); null until the window exists.
    Platform::VideoSurface* VideoOutput() const { return m_videoSurface.get(); }
    // The root of the view models, made by the main page once the window has loaded; null
    // until then.
    ViewModel::CorvaneViewModel* ViewModelRoot() const;
    bool IsLaunched() const { return appLaunched; }
    // The tile parameters that wait for the main page (Running for a later start); the main
    // page takes them once it is there.
    const std::optional<LaunchParameters>& LaunchParametersWaiting() const { return m_launchParameters; }
    Platform::ExecutionState LaunchExecutionState() const { return m_launchExecutionState; }
    // What the main page calls when it takes the parameters.
    std::optional<LaunchParameters> TakeLaunchParameters();

    // What the stop path awaits before the event loop ends: the launch or activation under way
    // and the clean-up of the start, so that nothing is cut off halfway. Nothing for an app
    // that is gone.
    static QCoro::Task<> WaitForWork(QPointer<App> app);
    // What the stop path awaits after that: the recordings and downloads end as a user's stop
    // ends them (files under their final names; a download stays registered and goes on at the
    // next start). Nothing for an app that is gone or has no view models yet.
    static QCoro::Task<> StopActivity(QPointer<App> app);

    // The whole text of the log file, or a line "[time]: reason" when it cannot be read.
    static QString ReadLogSafe(const QString& destinationFolder, const QString& logFile);
    static QString ExecutionStateName(Platform::ExecutionState state);

Q_SIGNALS:
    void launchParametersChanged();

private:
    void OnSuspending();
    void App_Resuming();
    void App_EnteredBackground();
    void App_LeavingBackground();
    void onVisibilityChanged();

    QCoro::Task<> SetDefaultSettings();
    void SetDeviceFamilyType();
    void InitHockeyApp();
    void ClearTemporaryFiles();
    QCoro::Task<> Start(const LaunchActivatedEventArgs& e);
    QCoro::Task<> StartWithParameters(std::optional<LaunchParameters> launchParameters,
                                      Platform::ExecutionState executionState);
    QCoro::Task<> StartLogging(Platform::ExecutionState executionState);
    void SetupNotifications();
    // The window with what the failed step left; the failure goes to the log.
    void recoverFromFailedStart(const QString& step, std::exception_ptr failure);
    void SetLaunchParameters(std::optional<LaunchParameters> launchParameters, Platform::ExecutionState executionState);
    // The waiting parameters go to the main page; a page that has started opens their item.
    void handOverLaunchParameters();
    void openWindow();
    // The window shows once the main page's first page has loaded (or after kFirstShowWait,
    // whichever comes first): the first frame holds up the UI thread while it is drawn, so it
    // draws that page once instead of holding up the start's requests to draw the start's
    // message pane first. Any raise before shows it at once.
    void showWithFirstPage();
    void raiseWindow();
    // GStreamer stays off the UI thread's way to the first frame: the player's elements load on
    // the pool beside the markup (the view models make the player at the session's start), the
    // video output's after the first frame, and the output then opens here.
    void loadPlayerElements();
    void openVideoOutputAfterFirstFrame();

    Platform::AsyncGate semaphoreSlimObject;
    Platform::WorkCounter m_backgroundWork;
    Platform::RunMarker& m_runMarker;
    const QUrl m_mainWindowUrl;
    std::unique_ptr<Platform::SleepWatcher> m_sleepWatcher;
    // Made with the window, opened after its first frame; outlives the engine.
    std::unique_ptr<Platform::VideoSurface> m_videoSurface;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    std::unique_ptr<QuickWindowState> m_windowState;
    QPointer<MainPage> m_mainPage;
    Platform::EventSubscription m_visibilitySubscription;
    bool m_firstShowPending = false;
    QMetaObject::Connection m_firstShow;
    QMetaObject::Connection m_firstFrame;
    bool appLaunched = false;
    bool appSuspended = false;
    bool appResumed = false;
    bool m_inBackground = false;
    std::optional<LaunchParameters> m_launchParameters;
    Platform::ExecutionState m_launchExecutionState = Platform::ExecutionState::NotRunning;
    QStringList m_earlierCrashReports;
};

} // namespace Corvane::Views
