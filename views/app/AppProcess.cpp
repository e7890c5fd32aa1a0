/*
 * Takes a process from the display check to its exit code. run claims the session's bus first, and
 * a start that is handed over or turned away there returns before an App exists. Otherwise it
 * registers the stop steps, connects the bus to the App and starts firstLaunch, a coroutine that
 * goes on inside the event loop. Notes gathered before the log opens travel with that coroutine
 * and are written once the launch is through. Closing the last window only requests a quit through
 * QuitPath, so the stop steps still run.
 */
#include "views/app/AppProcess.h"

#include "common/log/ImprovedLogger.h"
#include "platform/app/AppIdentity.h"
#include "platform/app/ApplicationBus.h"
#include "platform/app/DisplayCheck.h"
#include "platform/app/QuitPath.h"
#include "platform/app/RunMarker.h"
#include "platform/async/FireAndForget.h"
#include "platform/media/PlayerKeeper.h"
#include "platform/storage/SettingsContainer.h"
#include "views/app/GraphicsWarmUp.h"
#include "views/app/LaunchArguments.h"
#include "views/app/SceneRectsWriter.h"
#include "views/shell/Frame.h"
#include "views/shell/MainPage.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <csignal>
#include <cstdio>
#include <exception>

namespace Corvane::Views {

namespace {

using Common::Logs::ImprovedLogger;
using Common::Logs::ImprovedLogMessage;

void logNote(const QString& shortLog) { ImprovedLogger::Instance().AddToLog(ImprovedLogMessage(shortLog, QString())); }

void printLine(const QString& line)
{
    // Flushed at once: stdout into a pipe is block buffered, so a reader would otherwise wait for
    // the line, and a run ended by the crash switch would lose it.
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

void printGeometry(const QString& name, const QRectF& geometry)
{
    printLine(QStringLiteral("geometry %1 %2 %3 %4 %5")
                  .arg(name)
                  .arg(geometry.x())
                  .arg(geometry.y())
                  .arg(geometry.width())
                  .arg(geometry.height()));
}

// Depth first, a parent before its children. An unnamed item prints nothing, but its children are
// still visited. Rectangles are in scene coordinates, so they compare directly whatever the
// nesting.
void printNamedItems(QQuickItem* item)
{
    for (QQuickItem* child : item->childItems()) {
        if (!child->objectName().isEmpty())
            printGeometry(child->objectName(), child->mapRectToScene(child->boundingRect()));
        printNamedItems(child);
    }
}

// The test switches that look at the first frame.
void watchFirstFrame(App& app, const AppProcess::Options& options)
{
    QQuickWindow* window = app.MainWindow();
    if (!window || (options.firstFramePicture.isEmpty() && !options.quitAfterFirstFrame))
        return;
    // Frames swapped on the render thread may queue up before the first one is handled here.
    auto seen = std::make_shared<bool>(false);
    // The window is the context object, so a signal from the render thread is queued to the UI
    // thread, where grabWindow has to run. options is captured by value because firstLaunch, which
    // owns the original, has usually ended by the time a frame arrives.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, options, seen] {
        if (std::exchange(*seen, true))
            return;
        if (!options.firstFramePicture.isEmpty()) {
            const QImage picture = window->grabWindow();
            printLine(
                QStringLiteral("picture %1 %2")
                    .arg(options.firstFramePicture, picture.save(options.firstFramePicture) ? "saved" : "failed"));
            printGeometry(window->objectName(), QRectF(window->geometry()));
            printNamedItems(window->contentItem());
        }
        if (options.quitAfterFirstFrame)
            Platform::QuitPath::requestQuit(QStringLiteral("the first frame is shown"));
    });
}

void crash(const QString& how)
{
    // Any other value, the empty default included, matches neither branch and the run goes on.
    if (how == u"segv")
        std::raise(SIGSEGV);
    else if (how == u"terminate")
        std::terminate();
}

// Everything but app is taken by value, so the coroutine's frame keeps it alive across the
// co_await; app has to outlive the coroutine.
QCoro::Task<> firstLaunch(App& app, LaunchActivatedEventArgs e, QStringList notes, AppProcess::Options options)
{
    co_await app.OnLaunched(std::move(e));
    for (const QString& note : notes)
        logNote(note);
    // Without a window there is nothing a user could close: the run ends.
    if (!app.MainWindow()) {
        std::fprintf(stderr, "corvane: the main window could not be opened\n");
        Platform::QuitPath::requestQuit(QStringLiteral("no main window"), 1);
        co_return;
    }
    watchFirstFrame(app, options);
    if (!options.sceneRectsFile.isEmpty()) {
        // The writer may ask for the name while the App, its main page or the page's frame is not
        // there; the QPointer and the checks turn each of these cases into an empty name.
        new SceneRectsWriter(app.MainWindow(), options.sceneRectsFile, [pointer = QPointer<App>(&app)] {
            MainPage* page = pointer ? pointer->MainPageView() : nullptr;
            return page && page->FrameView() ? page->FrameView()->CurrentRegisteredName() : QString();
        }, app.MainWindow());
    }
    // Comes last, so the window is open and the notes are logged before the fault.
    crash(options.crashAfterStart);
}

} // namespace

bool AppProcess::prepare(const QString& program, const QString& command, const QString& version)
{
    // Asked before QGuiApplication is constructed, because that constructor aborts the process
    // when no platform plugin can start.
    if (!Platform::DisplayCheck::hasDisplay()) {
        std::fprintf(stderr, "%s\n", qPrintable(Platform::DisplayCheck::missingDisplayMessage(program, command)));
        return false;
    }
    QGuiApplication::setApplicationName(QStringLiteral("Corvane"));
    QGuiApplication::setApplicationVersion(version);
    // Set before any window exists: on Wayland the desktop matches a window to its desktop entry
    // by this name.
    QGuiApplication::setDesktopFileName(QString(Platform::AppIdentity::ApplicationId));
    return true;
}

// The locals are destroyed in reverse order: the App goes first, which cuts the bus connections
// made with it as context, then the quit path, then the warm-up's thread is joined, and the bus
// goes last.
int AppProcess::run(const QStringList& arguments, const Options& options)
{
    const LaunchArguments launch = LaunchArguments::fromCommandLine(arguments);
    const auto& parameters = launch.parameters();

    Platform::ApplicationBus bus;
    // Lines for the log, which opens with the first launch.
    QStringList notes;
    // Claimed before marker.begin() further down, so a start that is handed over does not begin a
    // run of its own in the marker. Only Owned and NoBus go on past this switch.
    switch (bus.claim(parameters ? parameters->Arguments : QString(), parameters ? parameters->TileId : QString())) {
    case Platform::ApplicationBus::Claim::Owned: break;
    case Platform::ApplicationBus::Claim::Forwarded:
        printLine(QStringLiteral("corvane: handed over to the running app"));
        return 0;
    case Platform::ApplicationBus::Claim::NotForwarded:
        std::fprintf(stderr, "corvane: the running app did not take the launch: %s\n", qPrintable(bus.lastError()));
        return 1;
    case Platform::ApplicationBus::Claim::NoBus:
        notes.append(QStringLiteral("No session bus: the app runs alone, a second start cannot reach it (%1)")
                         .arg(bus.lastError()));
        break;
    }

    // This process opens the window: its graphics driver loads beside the rest of the start.
    const GraphicsWarmUp graphicsWarmUp;
    Platform::QuitPath quitPath;
    quitPath.watchSignals();
    // Qt would otherwise end the event loop itself at the last close, without the stop steps
    // registered below.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(qGuiApp, &QGuiApplication::lastWindowClosed,
                     [] { Platform::QuitPath::requestQuit(QStringLiteral("the window was closed")); });

    // Set before the App exists, so that the first player made for it already gets this output.
    if (!options.audioSink.isEmpty())
        Platform::PlayerKeeper::Instance().setSettings({options.audioSink});
    App::Options appOptions = options.app;
    // Resolved here and written back, so that the App and this function work on one marker:
    // begin() and markClosedByUser() below must concern the same run as the App's own entries.
    Platform::RunMarker& marker = appOptions.runMarker ? *appOptions.runMarker : Platform::RunMarker::instance();
    appOptions.runMarker = &marker;
    App app(appOptions);
    // The order matters: work under way ends first, then recordings and downloads are stopped, and
    // the settings are flushed last so that changes made by the first two are included. The
    // QPointer lets a step find the App gone.
    Platform::QuitPath::addStopStep([pointer = QPointer<App>(&app)] { return App::WaitForWork(pointer); });
    Platform::QuitPath::addStopStep([pointer = QPointer<App>(&app)] { return App::StopActivity(pointer); });
    // What the run changed in the settings is on disk before the event loop ends.
    Platform::QuitPath::addStopStep([]() -> QCoro::Task<> {
        Platform::SettingsContainer::local().flush();
        co_return;
    });

    QObject::connect(&bus, &Platform::ApplicationBus::activateRequested, &app, [&app] {
        Platform::fireAndForget(app.OnActivated(Platform::ExecutionState::Running), QStringLiteral("An activation"));
    });
    QObject::connect(&bus, &Platform::ApplicationBus::actionRequested, &app,
                     [&app](const QString& action, const QStringList& parameter) {
                         // A refused tile still launches, only without texts. Action "radio" with
                         // the parameter "12" gives Arguments "radio" and TileId "12"; action
                         // "video" is logged as refused and goes on as a plain later start.
                         const LaunchArguments later = LaunchArguments::fromAction(action, parameter);
                         if (!later.refusal().isEmpty())
                             logNote(QStringLiteral("A later start's tile was refused: ") + later.refusal());
                         LaunchActivatedEventArgs e;
                         if (later.parameters()) {
                             e.Arguments = later.parameters()->Arguments;
                             e.TileId = later.parameters()->TileId;
                         }
                         e.PreviousExecutionState = Platform::ExecutionState::Running;
                         Platform::fireAndForget(app.OnLaunched(std::move(e)), QStringLiteral("A later launch"));
                     });

    LaunchActivatedEventArgs first;
    if (parameters) {
        first.Arguments = parameters->Arguments;
        first.TileId = parameters->TileId;
    }
    first.PreviousExecutionState = marker.begin();
    if (!launch.refusal().isEmpty())
        notes.append(QStringLiteral("The tile was refused: ") + launch.refusal());
    if (!launch.ignored().isEmpty()) {
        notes.append(QStringLiteral("Arguments ignored: ") + launch.ignored().join(u' '));
        std::fprintf(stderr, "corvane: ignored: %s\n", qPrintable(launch.ignored().join(u' ')));
    }
    // notes is copied into the coroutine here, so a note appended after this line would never
    // reach the log. The coroutine runs up to its first suspension before exec() is entered.
    Platform::fireAndForget(firstLaunch(app, std::move(first), notes, options), QStringLiteral("The first launch"));

    const int code = QGuiApplication::exec();
    // Reached only when the event loop returns. A run that dies by a fault never gets here, so the
    // marker does not call it closed by the user. The last log line has to precede CloseLog.
    marker.markClosedByUser();
    logNote(QStringLiteral("App closed"));
    ImprovedLogger::Instance().CloseLog();
    return code;
}

} // namespace Corvane::Views
