#pragma once

#include "bench/XvfbDisplay.h"
#include "tests/support/SessionBus.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace Corvane::Bench {

class DesktopPeers;

// The real app on a desktop of its own for the app's figures: a private Xvfb, a private
// session bus (the app registers its media controls there), a temporary home whose settings
// name the peers, and the app's test switches that reach them. Stops only what it started.
class DesktopApp {
public:
    ~DesktopApp();

    // Starts the display and the bus and writes the home's settings; false with the reason.
    bool prepare(const DesktopPeers& peers, const QString& screen, QString* error);
    // Starts the program (the app, or the bare baseline) with these arguments and extra
    // environment; waits until it runs. Once the last one ended, another may start.
    bool start(const QString& program, const QStringList& arguments, const QProcessEnvironment& extra, QString* error);

    // The environment a child on this desktop gets: the app's, the peers' switches included.
    QProcessEnvironment environment() const { return m_env; }
    QString home() const { return m_home.path(); }
    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }
    // What the program printed so far (standard output, then its errors), and the app's log
    // file as it stands.
    QString printed();
    QString log() const;
    // The render loop and the GL renderer the scene graph named (the program runs with
    // QSG_INFO); empty until it did.
    QString renderer();
    // Whether the media controls on the bus say "Playing" (playerctl).
    bool mediaControlsPlaying() const;

    // Milliseconds from the start to the moment a printed line held the text, read as it
    // comes (this thread blocks; the peers answer on threads of their own); -1 when the
    // program ended or the time was over first.
    double msUntilPrinted(const QString& text, int timeoutMs);

    // Waits, events running, until the condition holds or the time is over.
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs);
    // Runs a short command on this desktop (playerctl, xdotool) and gives its output; empty
    // when it failed.
    QString run(const QString& program, const QStringList& arguments, int timeoutMs = 10000) const;

    // Waits for the program to end by itself; past the time, stop(). The exit code, -1 as
    // there.
    int waitForEnd(int timeoutMs);
    // SIGTERM to the program and a wait for its end; the exit code, or -1 when it had to be
    // killed.
    int stop();

private:
    QTemporaryDir m_home;
    XvfbDisplay m_display;
    Tests::SessionBus m_bus;
    QProcessEnvironment m_env;
    QProcess m_process;
    QElapsedTimer m_started;
    QString m_printed;
    QString m_errors;
};

} // namespace Corvane::Bench
