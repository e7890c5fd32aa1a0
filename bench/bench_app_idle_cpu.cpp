// The app's CPU while a station plays, the window shown and untouched: the real binary on a
// desktop session of its own (private Xvfb, session bus, home) against the benchmark's peers,
// started as a pinned station's launcher starts it (its station page opens and plays). Once
// the media controls say "Playing" and the app settled, utime + stime of the app and every
// process it started are read from /proc over the span. The baseline, in the same run, is a
// bare playbin playing the same mount into the same audio output over the same span. The
// scene dump of the end-to-end tests stays off: it is no part of the app's idle. The frames the
// window renders over the span are counted from the render loop's timing lines: under a software
// GL driver each is a whole-window render, what an idle window costs beyond its audio. Prints
// the renderer, the load, the frames, and
//   "app_idle_cpu value=<percent of one core> unit=% target=3".
//
// bench_app_idle_cpu [--settle SECONDS] [--span SECONDS]   (defaults 10 and 30)
#include "bench/AppDesktop.h"
#include "bench/BenchProcess.h"
#include "bench/MachineLoad.h"
#include "bench/ProcessTree.h"
#include "platform/app/ProcessLifetime.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/desktop/DesktopSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using Corvane::Bench::AppDesktop;
using Corvane::Bench::AppPeers;
using Corvane::Bench::BenchProcess;
using Corvane::Bench::ProcessTree;

// Percent of one core that the process and its descendants used over the span.
double cpuPercent(qint64 pid, int spanSeconds)
{
    const ProcessTree tree(pid);
    QElapsedTimer wall;
    const qint64 before = tree.cpuTicks();
    wall.start();
    AppDesktop::waitSeconds(spanSeconds);
    const qint64 after = tree.cpuTicks();
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    return 100.0 * double(after - before) / double(ProcessTree::ticksPerSecond()) / seconds;
}

// Frames the app's window has rendered so far, by the render loop's timing lines in its output.
int framesRendered(Corvane::Tests::DesktopSession& session)
{
    return int(session.output().count(QStringLiteral("frame rendered"), Qt::CaseInsensitive));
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
    const int settle = AppDesktop::option(arguments, QStringLiteral("--settle"), 10);
    const int span = AppDesktop::option(arguments, QStringLiteral("--span"), 30);
    const QString station = QLatin1String(AppPeers::FirstStation);

    AppDesktop desktop(QStringLiteral("AppIdleCpu"));
    QString error;
    if (!desktop.start(&error))
        return fail(error);
    AppPeers& peers = desktop.peers();
    auto& session = desktop.session();
    QProcessEnvironment env = peers.environment();
    env.insert(QStringLiteral("CORVANE_TEST_SCENE_RECTS"), QString());
    env.insert(QStringLiteral("QSG_RENDER_TIMING"), QStringLiteral("1"));
    if (!session.startApp(AppPeers::launcher(AppPeers::FirstStation), env, &error))
        return fail(error);
    const auto playing = [&] { return AppDesktop::mediaControlsPlaying() && peers.hasListeners(station, 1); };
    if (!session.waitUntil(playing, 60000))
        return fail(QStringLiteral("the station did not play; the server was asked for ")
                    + peers.requestPaths().join(u' ') + u'\n' + session.log());
    AppDesktop::waitSeconds(settle);
    std::printf("renderer=%s platform=xcb\n", qPrintable(BenchProcess::rendererNamed(session.output())));
    std::printf("app_idle_cpu load=%s processes=%s\n", qPrintable(Corvane::Bench::machineLoad()),
                qPrintable(ProcessTree(session.appPid()).describe()));
    std::fflush(stdout);
    const int framesBefore = framesRendered(session);
    const double ours = cpuPercent(session.appPid(), span);
    const int frames = framesRendered(session) - framesBefore;
    const bool stillPlaying = playing();
    const int code = session.stopApp();

    BenchProcess baseline;
    if (!baseline.start(QStringLiteral(CORVANE_PLAYBIN_BASELINE),
                        {peers.streamUrl(station).toString(), desktop.audioSink()}, desktop.environment(), &error))
        return fail(error);
    if (baseline.msUntilPrinted(QStringLiteral("playing"), 30000) < 0)
        return fail(QStringLiteral("the bare playbin did not play: ") + baseline.printed());
    AppDesktop::waitSeconds(settle);
    const double bare = cpuPercent(baseline.pid(), span);
    baseline.stop();
    if (!session.end(&error))
        return fail(error);

    std::printf("app_idle_cpu span_s=%d settle_s=%d playbin=%.2f%% ours=%.2f%% frames=%d still_playing=%d exit=%d "
                "load=%s\n",
                span, settle, bare, ours, frames, int(stillPlaying), code, qPrintable(Corvane::Bench::machineLoad()));
    std::printf("app_idle_cpu value=%.2f unit=%% target=3\n", ours);
    std::fflush(stdout);
    return stillPlaying && code == 0 ? 0 : 1;
}
