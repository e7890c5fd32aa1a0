#pragma once

#include "tests/support/SessionBus.h"
#include "tests/support/desktop/SceneRects.h"

#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>

namespace Corvane::Tests {

// One desktop for one end-to-end test: a private X server (Xvfb on the display it picks
// itself, -displayfd), a private session bus, a temporary home with its XDG folders, and the
// real app binary started in them with the end-to-end test switches on (the scene dump, an
// audio output of the test's choice). Everything it starts it ends itself, by pid; end()
// reports any process of ours still alive, the app's children included (found by this
// session's HOME in their environment).
//
// Typical use:
//   DesktopSession desktop(QStringLiteral("StartAndPlay"));
//   QVERIFY2(desktop.start(&error), qPrintable(error));
//   desktop.writeSettings(peers.settings());
//   QVERIFY2(desktop.startApp({}, peers.environment(), &error), qPrintable(error));
//   QVERIFY(desktop.waitForScene([](const SceneRects& s) { return s.page() == u"DashboardPage"; }));
//   ...
//   QVERIFY2(desktop.end(&error), qPrintable(error));
//
// The test's thread only; the waits run its event loop.
class DesktopSession {
public:
    struct Options {
        // The X screen; the app's window opens at its own size on it.
        QSize screen{1280, 1024};
        // Every player's audio output (empty: the system's, which a test machine lacks).
        QString audioSink = QStringLiteral("fakesink sync=true");
    };

    explicit DesktopSession(QString testName);
    DesktopSession(QString testName, Options options);
    // Ends whatever still runs, as end() does.
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // True when Xvfb, dbus-daemon, xdotool and ImageMagick's import are all installed.
    static bool toolsPresent();
    // The app binary startApp() runs (for a second start, or a command that names it).
    static QString appBinary();

    // The X server, the bus and the home; false with the reason when one does not come up.
    bool start(QString* error);

    QString testName() const { return m_testName; }
    QString home() const { return m_home.path(); }
    // ":N", the display the X server picked.
    QString display() const { return m_display; }
    QString busAddress() const { return m_bus.address(); }
    // Where the app keeps its settings files, in the temporary home.
    QString configFolder() const;
    // The app's music library, where its logs and recordings go.
    QString musicFolder() const;
    // The file the app writes its scene to.
    QString sceneFile() const;

    // Writes keys of the app's local settings ("LocalSettings.ini") as a user's settings are
    // kept; before the app starts.
    bool writeSettings(const QList<QPair<QString, QVariant>>& values);

    // The environment of a process in this session: the home, its XDG folders, the display,
    // the bus, and the app's test switches. Other programs of a test (a second start, a
    // desktop entry's command, playerctl) run in it.
    QProcessEnvironment environment() const;

    // Starts the app binary with its arguments and extra environment; false when it does not
    // start. Its standard output and errors are kept (output()).
    bool startApp(const QStringList& arguments, const QProcessEnvironment& extra, QString* error);
    QProcess& app() { return m_app; }
    qint64 appPid() const { return m_appPid; }
    // What the app printed so far (standard output and errors).
    QString output();
    // The app's log as it stands (empty before the log file exists).
    QString log() const;

    // Waits, running the event loop, until the condition holds; false at the deadline.
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 30000);
    // Until the app's log holds the text.
    bool waitForLog(const QString& text, int timeoutMs = 30000);
    // Until the app's printed output holds the text.
    bool waitForOutput(const QString& text, int timeoutMs = 30000);
    // Until the file exists.
    static bool waitForFile(const QString& path, int timeoutMs = 30000);
    // The scene as the app wrote it last (empty before it has).
    SceneRects scene() const;
    // Until a scene the app wrote satisfies the condition; that scene goes to *last (also the
    // last one read when none did).
    bool waitForScene(const std::function<bool(const SceneRects&)>& condition, int timeoutMs = 30000,
                      SceneRects* last = nullptr);

    // SIGTERM to the app and its end awaited; its exit code, or -1 when it did not end in time
    // (it is killed then) or crashed.
    int stopApp(int timeoutMs = 30000);
    // The processes alive whose environment carries this session's HOME: "pid command line".
    QStringList processesOfOurs() const;
    // Ends the app (SIGTERM, then SIGKILL after the time-out), the bus and the X server, and
    // checks that nothing of ours is left; false with what is left or what went wrong.
    bool end(QString* error);

private:
    bool startXServer(QString* error);

    const QString m_testName;
    const Options m_options;
    QTemporaryDir m_home;
    QProcess m_xServer;
    QString m_display;
    SessionBus m_bus;
    QProcess m_app;
    qint64 m_appPid = 0;
    QString m_output;
    bool m_ended = false;
};

} // namespace Corvane::Tests
