// The app's resident memory on a desktop while it plays one station and records another: the
// real binary on a private Xvfb, session bus and home against the tests' peers (two icecast
// mounts). The second station opens as a pinned launcher opens it and plays; its record
// button, clicked with xdotool at the place the app's scene dump names, records it
// continuously; then a second start of the app (the first station's launcher) hands its
// station to the running app, which plays it while the recording goes on. Over the span, VmRSS
// of the app and every process it started is sampled once a second from /proc. The baseline,
// in the same run, is a bare playbin playing the first station's mount, sampled the same way.
// Prints the renderer, the load, and
//   "app_rss value=<peak MB> unit=MB target=80" (with the growth over the span beside it)
//   "app_rss ratio=<playbin peak / ours> target=0.25".
//
// bench_app_rss [--span SECONDS] [--baseline-span SECONDS]   (defaults 60 and 20)
#include "bench/DesktopApp.h"
#include "bench/DesktopPeers.h"
#include "bench/MachineLoad.h"
#include "bench/ProcessTree.h"
#include "platform/app/ProcessLifetime.h"
#include "tests/support/TemporaryHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Corvane::Bench::DesktopApp;
using Corvane::Bench::DesktopPeers;
using Corvane::Bench::ProcessTree;

int option(const QStringList& arguments, const QString& name, int fallback)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments[at + 1].toInt() : fallback;
}

// Resident MB of the process tree, once a second over the span; the condition must hold
// throughout (the station plays, the recording goes on), else the samples are empty.
std::vector<double> sampleMb(qint64 pid, int spanSeconds, const std::function<bool()>& holds)
{
    const ProcessTree tree(pid);
    std::vector<double> samples;
    QElapsedTimer wall;
    wall.start();
    for (int second = 0; second <= spanSeconds; ++second) {
        DesktopApp::waitUntil([&] { return wall.elapsed() >= second * 1000; }, 5000);
        samples.push_back(double(tree.residentKb()) / 1024.0);
    }
    return holds() ? samples : std::vector<double>();
}

int fail(const QString& why)
{
    std::fprintf(stderr, "app_rss: %s\n", qPrintable(why));
    return 1;
}

QStringList launcher(const char* station)
{
    return {QStringLiteral("--tile-args"), QStringLiteral("radio"), QStringLiteral("--tile-id"),
            QLatin1String(station)};
}

} // namespace

int main(int argc, char** argv)
{
    Corvane::Tests::useTemporaryHome();
    QCoreApplication app(argc, argv);
    const Corvane::Platform::ProcessLifetime lifetime;
    const QStringList arguments = QCoreApplication::arguments();
    const int span = option(arguments, QStringLiteral("--span"), 60);
    const int baselineSpan = option(arguments, QStringLiteral("--baseline-span"), 20);
    const QString played = QLatin1String(DesktopPeers::FirstStation);
    const QString recorded = QLatin1String(DesktopPeers::SecondStation);

    DesktopPeers peers;
    QString error;
    if (!peers.start(&error))
        return fail(error);
    DesktopApp desktop;
    if (!desktop.prepare(peers, QStringLiteral("1280x800x24"), &error))
        return fail(error);
    if (!desktop.start(QStringLiteral(CORVANE_APP_BINARY), launcher(DesktopPeers::FirstStation), {}, &error))
        return fail(error);
    const auto playing = [&] { return desktop.mediaControlsPlaying() && peers.hasListeners(played, 1); };
    if (!DesktopApp::waitUntil(playing, 60000))
        return fail(QStringLiteral("the station did not play; the server was asked for ")
                    + peers.requestPaths().join(u' ') + u'\n' + desktop.log());
    const auto holds = [&] { return playing(); };
    std::printf("renderer=%s platform=xcb\n", qPrintable(desktop.renderer()));
    std::printf("app_rss load=%s processes=%s\n", qPrintable(Corvane::Bench::machineLoad()),
                qPrintable(ProcessTree(desktop.pid()).describe()));
    std::fflush(stdout);
    const std::vector<double> ours = sampleMb(desktop.pid(), span, holds);
    if (ours.empty())
        return fail(QStringLiteral("the station stopped playing during the span:\n") + desktop.log());
    const int code = desktop.stop();

    DesktopApp baseline;
    if (!baseline.prepare(peers, QStringLiteral("1280x800x24"), &error)
        || !baseline.start(QStringLiteral(CORVANE_PLAYBIN_BASELINE), {peers.streamUrl(played).toString()}, {}, &error))
        return fail(error);
    if (!DesktopApp::waitUntil([&] { return baseline.printed().contains(QStringLiteral("playing")); }, 30000))
        return fail(QStringLiteral("the bare playbin did not play: ") + baseline.printed());
    const std::vector<double> bare = sampleMb(baseline.pid(), baselineSpan, [] { return true; });
    baseline.stop();

    const double peak = *std::max_element(ours.begin(), ours.end());
    const double barePeak = *std::max_element(bare.begin(), bare.end());
    std::printf("app_rss span_s=%d first=%.1f last=%.1f growth=%.1f MB playbin_peak=%.1f exit=%d load=%s\n", span,
                ours.front(), ours.back(), ours.back() - ours.front(), barePeak, code,
                qPrintable(Corvane::Bench::machineLoad()));
    std::printf("app_rss value=%.1f unit=MB target=80 growth=%.1f\n", peak, ours.back() - ours.front());
    std::printf("app_rss ratio=%.3f target=0.25\n", barePeak / peak);
    std::fflush(stdout);
    return code == 0 ? 0 : 1;
}
