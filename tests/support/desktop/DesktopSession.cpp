/*
 * Builds an isolated desktop out of child processes and a temporary home, and takes it down again.
 * start() makes the folders, then the X server, then the bus; startApp() refuses to run before a
 * display is known. Children get their surroundings from environment(), which also plants the HOME
 * that processesOfOurs() later searches for in /proc. The app reports back through files in the
 * home and its piped output, which the wait methods poll while the event loop runs. end() works
 * once, in the order app, leftovers, bus, X server.
 */
#include "tests/support/desktop/DesktopSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace Corvane::Tests {

namespace {

// Applies to each wait separately: Xvfb gets this long to start and then as long again to name its
// display.
constexpr int kStartMs = 10000;

// The environment of a process as its /proc entry gives it; empty once it has gone.
QByteArray environmentOf(const QString& pid)
{
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString commandLineOf(const QString& pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray line = file.readAll();
    line.replace('\0', ' ');
    return QString::fromLocal8Bit(line.trimmed());
}

// Asks first with terminate() and kills only after the time-out; the second wait lets QProcess
// collect the killed child before its object is destroyed.
void endProcess(QProcess& process, int timeoutMs)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

DesktopSession::DesktopSession(QString testName) : DesktopSession(std::move(testName), Options{}) {}

DesktopSession::DesktopSession(QString testName, Options options)
    : m_testName(std::move(testName)), m_options(std::move(options))
{
}

DesktopSession::~DesktopSession()
{
    // A destructor can't report, so the reason is dropped; after an explicit end() this call
    // returns at once.
    QString ignored;
    end(&ignored);
}

bool DesktopSession::toolsPresent()
{
    for (const char* tool : {"Xvfb", "dbus-daemon", "xdotool", "import"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return false;
    }
    return true;
}

QString DesktopSession::appBinary() { return QStringLiteral(CORVANE_APP_BINARY); }

// A failure part way leaves what already came up running; end() or the destructor takes it down.
bool DesktopSession::start(QString* error)
{
    if (!m_home.isValid()) {
        *error = QStringLiteral("no temporary home");
        return false;
    }
    for (const char* folder : {".config", ".local/share", ".cache", "Music", "Videos", ".local/share/applications"})
        QDir(m_home.path()).mkpath(QLatin1String(folder));
    if (!startXServer(error))
        return false;
    if (!m_bus.start()) {
        *error = QStringLiteral("the session bus did not start");
        return false;
    }
    return true;
}

bool DesktopSession::startXServer(QString* error)
{
    // The server writes the display it picked to the descriptor given: its standard output.
    m_xServer.setProcessEnvironment(environment());
    // Display number 1 after -displayfd is the descriptor, standard output, which the loop below
    // reads. Letting the server choose keeps sessions running side by side from colliding.
    m_xServer.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("%1x%2x24").arg(m_options.screen.width()).arg(m_options.screen.height()),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    if (!m_xServer.waitForStarted(kStartMs)) {
        *error = QStringLiteral("Xvfb did not start: ") + m_xServer.errorString();
        return false;
    }
    QByteArray printed;
    QDeadlineTimer deadline(kStartMs);
    // The number may arrive in pieces, so only the newline proves it complete: "1" could be the
    // start of "12\n", which becomes ":12". Leaving when the server has died avoids waiting out
    // the deadline.
    while (!printed.contains('\n')) {
        if (deadline.hasExpired() || m_xServer.state() == QProcess::NotRunning) {
            *error = QStringLiteral("Xvfb named no display: ") + QString::fromLocal8Bit(m_xServer.readAllStandardError());
            return false;
        }
        m_xServer.waitForReadyRead(200);
        printed += m_xServer.readAllStandardOutput();
    }
    m_display = u':' + QString::fromLatin1(printed.trimmed());
    return true;
}

QString DesktopSession::configFolder() const { return m_home.path() + QStringLiteral("/.config/Corvane"); }

QString DesktopSession::musicFolder() const { return m_home.path() + QStringLiteral("/Music"); }

QString DesktopSession::sceneFile() const { return m_home.path() + QStringLiteral("/scene.json"); }

bool DesktopSession::writeSettings(const QList<QPair<QString, QVariant>>& values)
{
    // QSettings is given the full path, so the file lands in this home whatever the test process's
    // own HOME is.
    if (!QDir().mkpath(configFolder()))
        return false;
    QSettings settings(configFolder() + QStringLiteral("/LocalSettings.ini"), QSettings::IniFormat);
    for (const auto& [key, value] : values)
        settings.setValue(key, value);
    // Forces the write now, since the app is a separate process and reads the file itself;
    // status() then tells whether that write worked.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QProcessEnvironment DesktopSession::environment() const
{
    // Starts from the test's own environment so that PATH and the like carry over, then overrides
    // whatever would lead a child to the user's real home or desktop.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = m_home.path();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Together with the xcb platform above, this keeps Qt and other toolkits off a Wayland session
    // the test may have been started from.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Xvfb itself is started with this environment while the display is still unknown, so the
    // variable is set only once there is a value; the same goes for the bus address.
    if (!m_display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), m_display);
    if (!m_bus.address().isEmpty())
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address());
    env.insert(QStringLiteral("CORVANE_TEST_SCENE_RECTS"), sceneFile());
    if (!m_options.audioSink.isEmpty())
        env.insert(QStringLiteral("CORVANE_TEST_AUDIO_SINK"), m_options.audioSink);
    // Two findings in system libraries of the X path, not ours to mend, are off for a child
    // under X: the X keyboard library's strndup reads past a name's end as the strict check
    // counts it, and the GL driver, unloaded at exit, leaves an allocation no suppression names.
    QString sanitizer = env.value(QStringLiteral("ASAN_OPTIONS"));
    sanitizer.replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0"));
    sanitizer.replace(QStringLiteral("detect_leaks=1"), QStringLiteral("detect_leaks=0"));
    if (!sanitizer.isEmpty())
        env.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer);
    return env;
}

bool DesktopSession::startApp(const QStringList& arguments, const QProcessEnvironment& extra, QString* error)
{
    if (m_display.isEmpty()) {
        *error = QStringLiteral("the session has not started");
        return false;
    }
    // A scene left by an earlier run in the same session would otherwise satisfy a wait before the
    // new app has drawn anything.
    QFile::remove(sceneFile());
    QProcessEnvironment env = environment();
    // Inserted last, so a test's value wins over the session's for the same key.
    for (const QString& key : extra.keys())
        env.insert(key, extra.value(key));
    m_app.setProcessEnvironment(env);
    m_app.setProcessChannelMode(QProcess::MergedChannels);
    m_output.clear();
    m_app.start(appBinary(), arguments);
    if (!m_app.waitForStarted(kStartMs)) {
        *error = QStringLiteral("the app did not start: ") + m_app.errorString();
        return false;
    }
    // Kept apart because QProcess::processId() goes back to 0 once the process has ended.
    m_appPid = m_app.processId();
    return true;
}

QString DesktopSession::output()
{
    // readAll() empties the pipe's buffer, so each call adds only what is new and m_output holds
    // the whole run. The channels are merged, which brings standard errors here too.
    m_output += QString::fromLocal8Bit(m_app.readAll());
    return m_output;
}

QString DesktopSession::log() const
{
    QFile file(musicFolder() + QStringLiteral("/Corvane Logs/log-1.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool DesktopSession::waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    // qWaitFor processes events between checks; without them QProcess would not take in the app's
    // output or notice its end while a test waits.
    return QTest::qWaitFor(condition, timeoutMs);
}

bool DesktopSession::waitForLog(const QString& text, int timeoutMs)
{
    return waitUntil([&] { return log().contains(text); }, timeoutMs);
}

bool DesktopSession::waitForOutput(const QString& text, int timeoutMs)
{
    return waitUntil([&] { return output().contains(text); }, timeoutMs);
}

bool DesktopSession::waitForFile(const QString& path, int timeoutMs)
{
    return waitUntil([&] { return QFile::exists(path); }, timeoutMs);
}

SceneRects DesktopSession::scene() const { return SceneRects::read(sceneFile()); }

bool DesktopSession::waitForScene(const std::function<bool(const SceneRects&)>& condition, int timeoutMs,
                                  SceneRects* last)
{
    SceneRects seen;
    const bool met = waitUntil(
        [&] {
            seen = scene();
            // An empty scene never reaches the condition, so one phrased as an absence, such as
            // "no dialog shown", can't be met merely because the app has written nothing yet.
            return !seen.isEmpty() && condition(seen);
        },
        timeoutMs);
    if (last)
        *last = seen;
    return met;
}

int DesktopSession::stopApp(int timeoutMs)
{
    // Lets a test call this after the app ended by itself: an orderly exit still gives its own
    // code, a crash gives -1.
    if (m_app.state() == QProcess::NotRunning)
        return m_app.exitStatus() == QProcess::NormalExit ? m_app.exitCode() : -1;
    ::kill(static_cast<pid_t>(m_appPid), SIGTERM);
    if (!m_app.waitForFinished(timeoutMs)) {
        m_app.kill();
        m_app.waitForFinished(5000);
        // Takes in the last lines printed before the end, so that a failure's message can show
        // them.
        output();
        return -1;
    }
    output();
    // An app that the signal itself kills counts as CrashExit and gives -1; a real exit code needs
    // the app to catch SIGTERM and quit.
    return m_app.exitStatus() == QProcess::NormalExit ? m_app.exitCode() : -1;
}

QStringList DesktopSession::processesOfOurs() const
{
    // Compared with whole entries below, so a home /tmp/a does not match a process whose home is
    // /tmp/ab.
    const QByteArray mark = "HOME=" + m_home.path().toLocal8Bit();
    const QString self = QString::number(::getpid());
    QStringList found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Names in /proc that are not numbers, such as "sys", convert to 0 and are skipped along
        // with the test process.
        if (pid == self || pid.toLongLong() <= 0)
            continue;
        // The kernel separates the entries with NUL bytes. A process that has gone, or whose
        // environment may not be read, yields nothing and so is not listed.
        for (const QByteArray& entry : environmentOf(pid).split('\0')) {
            if (entry == mark) {
                found.append(pid + u' ' + commandLineOf(pid));
                break;
            }
        }
    }
    return found;
}

bool DesktopSession::end(QString* error)
{
    if (m_ended)
        return true;
    // Set before the work, so the teardown runs once; a later call returns true and leaves *error
    // untouched, even if the first one reported problems.
    m_ended = true;
    QStringList problems;
    if (m_app.state() != QProcess::NotRunning && stopApp() != 0)
        problems.append(QStringLiteral("the app did not end in order"));
    // A helper the app left behind outlives it only briefly, if at all.
    QStringList left;
    waitUntil(
        [&] {
            left = processesOfOurs();
            // The X server was started with this session's HOME and is still needed here, so it is
            // taken out by pid: from "4711 Xvfb :12" the first section gives 4711.
            left.removeIf([this](const QString& entry) {
                return entry.section(u' ', 0, 0).toLongLong() == m_xServer.processId();
            });
            return left.isEmpty();
        },
        5000);
    // Holds the last reading of the wait, so it is empty when everything went within the five
    // seconds.
    for (const QString& entry : left) {
        problems.append(QStringLiteral("left running: ") + entry);
        ::kill(static_cast<pid_t>(entry.section(u' ', 0, 0).toLongLong()), SIGKILL);
    }
    m_bus.stop();
    // Goes last, after the processes that may still be drawing on its display.
    endProcess(m_xServer, 5000);
    *error = problems.join(QStringLiteral("; "));
    return problems.isEmpty();
}

} // namespace Corvane::Tests
