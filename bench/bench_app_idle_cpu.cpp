// The app's CPU while a station plays, the window shown and untouched: the real binary on a
// desktop of its own (private Xvfb, session bus, home) against the tests' peers, started as a
// pinned station's launcher starts it (its station page opens and plays). Once the media
// controls say "Playing" and the app settled, utime + stime of the app and every process it
// started are read from /proc over the span. The baseline, in the same run, is a bare playbin
// playing the same mount over the same span. Prints the renderer, the load, and
//   "app_idle_cpu value=<percent of one core> unit=% target=3".
//
// bench_app_idle_cpu [--settle SECONDS] [--span SECONDS]   (defaults 10 and 30)
#include "bench/DesktopApp.h"
#include "bench/DesktopPeers.h"
#include "bench/MachineLoad.h"
#include "bench/ProcessTree.h"
#include "platform/app/ProcessLifetime.h"
#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using Corvane::Bench::DesktopApp;
using Corvane::Bench::DesktopPeers;
using Corvane::Bench::ProcessTree;

int option(const QStringList& arguments, const QString& name, int fallback)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : fallback;
}

// Percent of one core that the process and its descendants used over the span, the span
// waited out with events running.
double cpuPercent(qint64 pid, int spanSeconds)
{
    const ProcessTree tree(pid);
    QElapsedTimer wall;
    const qint64 before = tree.cpuTicks();
    wall.start();
    DesktopApp::waitUntil([&] { return wall.elapsed() >= spanSeconds * 1000; }, spanSeconds * 1000 + 5000);
    const qint64 after = tree.cpuTicks();
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    return 100.0 * double(after - before) / double(ProcessTree::ticksPerSecond()) / seconds;
}

int fail(const QString& why)
{
    std::fprintf(stderr, "app_idle_cpu: %s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    Corvane::Tests::useTemporaryHome();
    QCoreApplication app(argc, argv);
    const Corvane::Platform::ProcessLifetime lifetime;
    const QStringList arguments = QCoreApplication::arguments();
    const int settle = option(arguments, QStringLiteral("--settle"), 10);
    const int span = option(arguments, QStringLiteral("--span"), 30);
    const QString station = QLatin1String(DesktopPeers::FirstStation);

    DesktopPeers peers;
    QString error;
    if (!peers.start(&error))
        return fail(error);
    DesktopApp desktop;
    if (!desktop.prepare(peers, QStringLiteral("1280x800x24"), &error))
        return fail(error);
    if (!desktop.start(QStringLiteral(CORVANE_APP_BINARY),
                       {QStringLiteral("--tile-args"), QStringLiteral("radio"), QStringLiteral("--tile-id"), station}, {},
                       &error))
        return fail(error);
    if (!DesktopApp::waitUntil([&] { return desktop.mediaControlsPlaying() && peers.hasListeners(station, 1); }, 60000))
        return fail(QStringLiteral("the station did not play; the server was asked for ")
                    + peers.requestPaths().join(u' ') + u'\n' + desktop.log());
    DesktopApp::waitUntil([] { return false; }, settle * 1000);
    std::printf("renderer=%s platform=xcb\n", qPrintable(desktop.renderer()));
    std::printf("app_idle_cpu load=%s processes=%s\n", qPrintable(Corvane::Bench::machineLoad()),
                qPrintable(ProcessTree(desktop.pid()).describe()));
    std::fflush(stdout);
    const double ours = cpuPercent(desktop.pid(), span);
    const bool stillPlaying = desktop.mediaControlsPlaying();
    const int code = desktop.stop();

    DesktopApp baseline;
    if (!baseline.prepare(peers, QStringLiteral("1280x800x24"), &error)
        || !baseline.start(QStringLiteral(CORVANE_PLAYBIN_BASELINE), {peers.streamUrl(station).toString()}, {}, &error))
        return fail(error);
    if (!DesktopApp::waitUntil([&] { return baseline.printed().contains(QStringLiteral("playing")); }, 30000))
        return fail(QStringLiteral("the bare playbin did not play: ") + baseline.printed());
    DesktopApp::waitUntil([] { return false; }, settle * 1000);
    const double bare = cpuPercent(baseline.pid(), span);
    baseline.stop();

    std::printf("app_idle_cpu span_s=%d settle_s=%d playbin=%.2f%% ours=%.2f%% still_playing=%d exit=%d load=%s\n", span,
                settle, bare, ours, int(stillPlaying), code, qPrintable(Corvane::Bench::machineLoad()));
    std::printf("app_idle_cpu value=%.2f unit=%% target=3\n", ours);
    std::fflush(stdout);
    return stillPlaying && code == 0 ? 0 : 1;
}
