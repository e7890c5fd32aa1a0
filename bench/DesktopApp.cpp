/*
 * Sets up a private desktop, runs one program at a time on it and times what that program prints.
 * prepare() has to succeed first: it builds m_env, which start() and run() hand to their children.
 * start() resets the kept output and the clock, and msUntilPrinted() measures from there. Standard
 * output and errors are kept apart, because the timing searches only the first and renderer() only
 * the second. stop() and waitForEnd() end the measured program but leave the display and the bus
 * up for the next one.
 */
#include "bench/DesktopApp.h"

#include "bench/DesktopPeers.h"
#include "tests/integration/AppChildEnvironment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <csignal>

namespace Corvane::Bench {

// Runs before the members are destroyed, so the program still has its display, bus and home while
// it shuts down.
DesktopApp::~DesktopApp() { stop(); }

bool DesktopApp::prepare(const DesktopPeers& peers, const QString& screen, QString* error)
{
    if (!m_home.isValid()) {
        *error = QStringLiteral("no temporary home");
        return false;
    }
    if (!m_display.start(screen)) {
        *error = QStringLiteral("Xvfb did not start");
        return false;
    }
    if (!m_bus.start()) {
        *error = QStringLiteral("the session bus did not start");
        return false;
    }
    // Needs the bus running, since its address goes into the environment; the lines below then
    // override single entries.
    m_env = Tests::appChildEnvironment(m_home.path(), m_bus.address());
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_env.insert(QStringLiteral("DISPLAY"), m_display.display());
    // With this left in, a child that does not go by QT_QPA_PLATFORM could open on the outer
    // desktop instead of the private one.
    m_env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Two findings in system libraries of the X path are not ours (see the app's start test):
    // the X keyboard library's strndup under the strict check, the GL driver's leak at exit.
    QString sanitizer = m_env.value(QStringLiteral("ASAN_OPTIONS"));
    sanitizer.replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0"));
    sanitizer.replace(QStringLiteral("detect_leaks=1"), QStringLiteral("detect_leaks=0"));
    m_env.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer);
    peers.addSwitches(m_env);
    // GStreamer's plugin registry, as a desktop keeps it from run to run: one file for every
    // program of the benchmark, built before any of them is measured, so no figure holds a
    // scan of all plugins.
    m_env.insert(QStringLiteral("GST_REGISTRY_1_0"), QDir::homePath() + QStringLiteral("/gst-registry.bin"));
    // Runs with the same m_env the measured programs get, so it fills the very registry file they
    // will read. That is why it comes after the entry above.
    QProcess registry;
    registry.setProcessEnvironment(m_env);
    registry.start(QStringLiteral(CORVANE_PLAYBIN_BASELINE), {QStringLiteral("--init")});
    if (!registry.waitForFinished(120000) || registry.exitCode() != 0) {
        *error = QStringLiteral("GStreamer's plugin registry could not be built");
        return false;
    }
    return peers.writeSettings(m_env.value(QStringLiteral("XDG_CONFIG_HOME")), error);
}

bool DesktopApp::start(const QString& program, const QStringList& arguments, const QProcessEnvironment& extra,
                       QString* error)
{
    // A copy, so the extra entries last for this run only. They are inserted last and win over an
    // entry of the same name, QSG_INFO included.
    QProcessEnvironment env = m_env;
    env.insert(QStringLiteral("QSG_INFO"), QStringLiteral("1"));
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_printed.clear();
    m_errors.clear();
    // Started before the launch, so the time to create the process is part of each figure.
    m_started.start();
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(10000)) {
        *error = program + QStringLiteral(": ") + m_process.errorString();
        return false;
    }
    return true;
}

QString DesktopApp::printed()
{
    m_printed += QString::fromUtf8(m_process.readAllStandardOutput());
    m_errors += QString::fromUtf8(m_process.readAllStandardError());
    // The two streams are joined one after the other, so the order in which lines were printed
    // across them is lost.
    return m_printed + m_errors;
}

double DesktopApp::msUntilPrinted(const QString& text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!m_printed.contains(text)) {
        if (m_process.state() != QProcess::Running || deadline.hasExpired())
            return -1;
        // waitForReadyRead() takes a negative time as no limit; the floor of 1 ms rules that out
        // and covers a deadline that has just passed.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        // Read before decoding and searching, so their cost is not counted.
        const double at = double(m_started.nsecsElapsed()) / 1e6;
        m_printed += QString::fromUtf8(m_process.readAllStandardOutput());
        if (m_printed.contains(text))
            return at;
    }
    // Reached only when the text was already in m_printed at the call. The result is then the time
    // of this call, not of the text's arrival.
    return double(m_started.nsecsElapsed()) / 1e6;
}

QString DesktopApp::renderer()
{
    // Fetches the errors first: msUntilPrinted() reads standard output only, so m_errors may lag
    // behind.
    printed();
    QStringList named;
    for (const QString& line : m_errors.split(u'\n')) {
        if (line.contains(QStringLiteral("render loop")) || line.contains(QStringLiteral("RENDERER:")))
            named << line.section(QStringLiteral(": "), 1).trimmed();
    }
    return named.join(QStringLiteral("; "));
}

bool DesktopApp::mediaControlsPlaying() const
{
    // run() gives an empty string on failure, so a failed playerctl counts as not playing.
    return run(QStringLiteral("playerctl"), {QStringLiteral("status")}).trimmed() == u"Playing";
}

QString DesktopApp::log() const { return Tests::appChildLog(m_home.path()); }

bool DesktopApp::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it gets one look even with a timeout of 0,
    // and a last one after the final sleep.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

QString DesktopApp::run(const QString& program, const QStringList& arguments, int timeoutMs) const
{
    QProcess child;
    child.setProcessEnvironment(m_env);
    child.start(program, arguments);
    // Also false when the program could not be started; kill() then has nothing to end.
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished();
        return {};
    }
    return child.exitCode() == 0 ? QString::fromUtf8(child.readAllStandardOutput()) : QString();
}

int DesktopApp::waitForEnd(int timeoutMs)
{
    // Past the time the result is that of stop(): a program that answers SIGTERM with a normal
    // exit 0 still gives 0 here.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(timeoutMs))
        return stop();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

int DesktopApp::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return m_process.exitCode();
    ::kill(pid_t(m_process.processId()), SIGTERM);
    // A program that does not handle SIGTERM dies of the signal, which QProcess reports as a
    // crash, so the result is -1.
    if (m_process.waitForFinished(30000))
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    m_process.kill();
    m_process.waitForFinished();
    return -1;
}

} // namespace Corvane::Bench
