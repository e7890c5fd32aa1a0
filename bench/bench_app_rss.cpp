// The app's resident memory on a desktop while it plays one station and records another: the
// real binary on a desktop session of its own (private Xvfb, session bus, home) against the
// benchmark's peers (two icecast mounts). The second station opens as a pinned launcher opens
// it, and plays; its record button and the menu's continuous entry, clicked with xdotool where
// the app's scene dump places them, record it; then a second start of the app (the first
// station's launcher) hands its station to the running app, whose page of it opens and, its
// play button clicked, plays it while the recording goes on. Over the span, VmRSS of the app and every process it started is sampled
// once a second from /proc, the recording checked to grow. The baseline, in the same run, is
// a bare playbin playing the first station's mount into the same audio output, sampled the
// same way. Prints the renderer, the load, what the pages are at the end (Pss, its file-backed
// part, private dirty), and
//   "app_rss value=<peak MB> unit=MB target=80 growth=<last - first MB>"
//   "app_rss ratio=<playbin peak / ours> target=0.25".
//
// bench_app_rss [--span SECONDS] [--baseline-span SECONDS]   (defaults 60 and 20)
#include "bench/AppDesktop.h"
#include "bench/BenchProcess.h"
#include "bench/MachineLoad.h"
#include "bench/ProcessTree.h"
#include "platform/app/ProcessLifetime.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/desktop/AppSteps.h"
#include "tests/support/desktop/DesktopSession.h"
#include "tests/support/desktop/XInput.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Corvane::Bench::AppDesktop;
using Corvane::Bench::AppPeers;
using Corvane::Bench::BenchProcess;
using Corvane::Bench::ProcessTree;
using Corvane::Tests::AppSteps;
using Corvane::Tests::DesktopSession;
using Corvane::Tests::SceneRects;

constexpr int kWaitMs = 60000;

// Resident MB of the process tree, once a second over the span, with events running.
std::vector<double> sampleMb(qint64 pid, int spanSeconds)
{
    const ProcessTree tree(pid);
    std::vector<double> samples;
    QElapsedTimer wall;
    wall.start();
    for (int second = 0; second <= spanSeconds; ++second) {
        DesktopSession::waitUntil([&] { return wall.elapsed() >= second * 1000; }, 5000);
        samples.push_back(double(tree.residentKb()) / 1024.0);
    }
    return samples;
}

// The bytes of every file below the music folder but the app's logs: the recording's, as it
// grows.
qint64 bytesBelow(const QString& folder)
{
    qint64 bytes = 0;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        if (!files.filePath().contains(QStringLiteral("/Corvane Logs/")))
            bytes += files.fileInfo().size();
    }
    return bytes;
}

int fail(const QString& why)
{
    std::fprintf(stderr, "app_rss: %s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    Corvane::Tests::useTemporaryHome();
    QCoreApplication app(argc, argv);
    const Corvane::Platform::ProcessLifetime lifetime;
    const QStringList arguments = QCoreApplication::arguments();
    const int span = AppDesktop::option(arguments, QStringLiteral("--span"), 60);
    const int baselineSpan = AppDesktop::option(arguments, QStringLiteral("--baseline-span"), 20);
    const QString played = QLatin1String(AppPeers::FirstStation);
    const QString recorded = QLatin1String(AppPeers::SecondStation);

    AppDesktop desktop(QStringLiteral("AppRss"));
    QString error;
    if (!desktop.start(&error))
        return fail(error);
    AppPeers& peers = desktop.peers();
    DesktopSession& session = desktop.session();
    const auto isPlaying = &AppDesktop::mediaControlsPlaying;

    // The station to record: its page opens and plays it; its record button records it.
    if (!session.startApp(AppPeers::launcher(AppPeers::SecondStation), peers.environment(), &error))
        return fail(error);
    if (!DesktopSession::waitUntil([&] { return isPlaying() && peers.hasListeners(recorded, 1); }, kWaitMs))
        return fail(QStringLiteral("the station to record did not play; the server was asked for ")
                    + peers.requestPaths().join(u' ') + u'\n' + session.log());
    const Corvane::Tests::XInput input(session.display());
    AppSteps steps(session, input);
    if (!steps.recordContinuously())
        return fail(QStringLiteral("the record menu could not be clicked"));
    const QString music = session.musicFolder();
    if (!session.waitForScene([](const SceneRects& s) { return s.has(QStringLiteral("recordMark")); }, kWaitMs)
        || !DesktopSession::waitUntil([&] { return bytesBelow(music) > 0; }, kWaitMs))
        return fail(QStringLiteral("the station was not recorded:\n") + session.log());

    // The station to play, from a second start as its launcher starts it.
    BenchProcess second;
    const QProcessEnvironment env = desktop.environment();
    if (!second.start(QStringLiteral(CORVANE_APP_BINARY), AppPeers::launcher(AppPeers::FirstStation), env, &error)
        || second.waitForEnd(kWaitMs) != 0)
        return fail(QStringLiteral("the second start did not hand over: ") + second.printed());
    // The page opens without starting its station while another one plays: its play button
    // starts it.
    if (!session.waitForScene(
            [](const SceneRects& s) {
                return s.findWithText(QStringLiteral("stationName"), QStringLiteral("Corvane Demo Radio")).has_value();
            },
            kWaitMs)
        // One click: a second one would stop the station again.
        || !steps.clickUntil(AppSteps::named(QStringLiteral("playPauseButton")), [](const SceneRects&) { return true; }))
        return fail(QStringLiteral("the station to play did not open"));
    if (!DesktopSession::waitUntil([&] { return isPlaying() && peers.hasListeners(played, 1); }, kWaitMs))
        return fail(QStringLiteral("the station to play did not play; the server was asked for ")
                    + peers.requestPaths().join(u' ') + u'\n' + session.output());

    std::printf("renderer=%s platform=xcb\n", qPrintable(BenchProcess::rendererNamed(session.output())));
    std::printf("app_rss load=%s processes=%s\n", qPrintable(Corvane::Bench::machineLoad()),
                qPrintable(ProcessTree(session.appPid()).describe()));
    std::fflush(stdout);
    const qint64 recordedBefore = bytesBelow(music);
    const std::vector<double> ours = sampleMb(session.appPid(), span);
    const qint64 recordedAfter = bytesBelow(music);
    // What the pages are: shared library code counts whole in VmRSS, a share of it in Pss.
    const ProcessTree tree(session.appPid());
    const double pss = double(tree.rollupKb("Pss")) / 1024.0;
    const double privateDirty = double(tree.rollupKb("Private_Dirty")) / 1024.0;
    const double fileBacked = double(tree.rollupKb("Pss_File")) / 1024.0;
    const bool held = isPlaying() && peers.hasListeners(played, 1) && peers.hasListeners(recorded, 1)
        && recordedAfter > recordedBefore;
    const int code = session.stopApp();
    if (!held)
        return fail(QStringLiteral("playing or recording stopped during the span:\n") + session.log());

    BenchProcess baseline;
    if (!baseline.start(QStringLiteral(CORVANE_PLAYBIN_BASELINE), {peers.streamUrl(played).toString(), desktop.audioSink()},
                        env, &error))
        return fail(error);
    if (baseline.msUntilPrinted(QStringLiteral("playing"), 30000) < 0)
        return fail(QStringLiteral("the bare playbin did not play: ") + baseline.printed());
    const std::vector<double> bare = sampleMb(baseline.pid(), baselineSpan);
    baseline.stop();
    if (!session.end(&error))
        return fail(error);

    const double peak = *std::max_element(ours.begin(), ours.end());
    const double barePeak = *std::max_element(bare.begin(), bare.end());
    const double growth = ours.back() - ours.front();
    std::printf("app_rss span_s=%d first=%.1f mid=%.1f last=%.1f playbin_peak=%.1f recorded_kb=%lld exit=%d load=%s\n",
                span, ours.front(), ours[ours.size() / 2], ours.back(), barePeak,
                (recordedAfter - recordedBefore) / 1024, code, qPrintable(Corvane::Bench::machineLoad()));
    std::printf("app_rss at_end pss=%.1f pss_file=%.1f private_dirty=%.1f MB\n", pss, fileBacked, privateDirty);
    std::printf("app_rss value=%.1f unit=MB target=80 growth=%.1f\n", peak, growth);
    std::printf("app_rss ratio=%.3f target=0.25\n", barePeak / peak);
    std::fflush(stdout);
    return code == 0 ? 0 : 1;
}
