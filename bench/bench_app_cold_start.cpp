// The app's cold start with everything a desktop start does: the demo's full fixtures from
// the catalogue server over loopback TLS, the XMPP login to prosody with the session's
// account, and the media controls' registration on a private session bus, under a private
// Xvfb. Ours is this program again with "--app": the app's own process (what main() of the
// app runs, with its test switches naming the peers) that ends on the first frame showing a
// dashboard tile; timed from the start of the process to that line. The bare one is the start
// benchmark's bare window (an ApplicationWindow with one Label) on the same desktop, from
// its start to its first frame. Rounds alternate after a warm-up of each; medians. Prints the
// renderer, the load, and
//   "ui_cold_start ratio=<bare / ours> target=0.67"
//   "ui_cold_start value=<ours> unit=ms target=500".
//
// bench_app_cold_start [--rounds N]   (default 7)
#include "bench/AppDesktop.h"
#include "bench/BenchProcess.h"
#include "bench/MachineLoad.h"
#include "platform/app/ProcessLifetime.h"
#include "tests/support/TemporaryHome.h"
#include "tools/corvane-demo/DashboardWatch.h"
#include "views/app/AppProcess.h"
#include "views/app/TestPeerSwitches.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

using Corvane::Bench::AppDesktop;
using Corvane::Bench::BenchProcess;

constexpr int kTimeoutMs = 60000;

// The app as its main() runs it, and the watch that ends it on the filled dashboard.
int runApp(int argc, char** argv)
{
    using namespace Corvane;
    if (!Views::AppProcess::prepare(QStringLiteral("corvane"), QStringLiteral("corvane"),
                                    QStringLiteral(CORVANE_VERSION)))
        return 1;
    QGuiApplication application(argc, argv);
    const Platform::ProcessLifetime lifetime;
    const Api::AppServices services(Views::TestPeerSwitches::servicesOptions());
    const DashboardWatch watch;
    QStringList arguments = QGuiApplication::arguments();
    arguments.removeAll(QStringLiteral("--app"));
    return Views::AppProcess::run(arguments, {});
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int fail(const QString& why)
{
    std::fprintf(stderr, "ui_cold_start: %s\n", qPrintable(why));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "--app")
        return runApp(argc, argv);
    Corvane::Tests::useTemporaryHome();
    QCoreApplication app(argc, argv);
    const Corvane::Platform::ProcessLifetime lifetime;
    const QStringList arguments = QCoreApplication::arguments();
    const int rounds = qMax(1, AppDesktop::option(arguments, QStringLiteral("--rounds"), 7));

    AppDesktop desktop(QStringLiteral("AppColdStart"));
    QString error;
    if (!desktop.start(&error))
        return fail(error);
    auto& session = desktop.session();
    const QProcessEnvironment env = desktop.environment();
    BenchProcess process;
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QStringLiteral(CORVANE_UI_START_BINARY);
    // One start: its time to the line, then its end (the app quits by itself, the bare
    // window too); the log of the app's run is kept to check what the start did.
    QString appLog;
    const auto timed = [&](const QString& program, const QStringList& args, const QString& line) -> double {
        if (!process.start(program, args, env, &error))
            return -1;
        const double ms = process.msUntilPrinted(line, kTimeoutMs);
        if (process.waitForEnd(kTimeoutMs) != 0)
            return -1;
        if (program == self)
            appLog = session.log();
        return ms;
    };
    const QString oursLine = QStringLiteral("dashboard filled");
    const QString bareLine = QStringLiteral("bare first frame");
    if (timed(bare, {QStringLiteral("--bare")}, bareLine) < 0)
        return fail(QStringLiteral("the bare window showed no frame: ") + process.printed());
    if (timed(self, {QStringLiteral("--app")}, oursLine) < 0)
        return fail(QStringLiteral("the dashboard did not fill: ") + process.printed() + appLog);
    const QString renderer = BenchProcess::rendererNamed(process.printed());

    std::vector<double> bareMs, oursMs, pairs;
    int loggedIn = 0;
    for (int i = 0; i < rounds; ++i) {
        const double b = timed(bare, {QStringLiteral("--bare")}, bareLine);
        const double o = timed(self, {QStringLiteral("--app")}, oursLine);
        if (b < 0 || o < 0)
            return fail(QStringLiteral("round %1 did not finish: ").arg(i) + process.printed());
        if (appLog.contains(QStringLiteral("OnClientResourceBound")))
            ++loggedIn;
        bareMs.push_back(b);
        oursMs.push_back(o);
        pairs.push_back(b / o);
    }
    if (!session.end(&error))
        return fail(error);
    std::printf("renderer=%s platform=xcb\n", qPrintable(renderer));
    std::printf("ui_cold_start wall_ms bare=%.1f ours=%.1f rounds=%d xmpp_bound_in=%d load=%s\n", median(bareMs),
                median(oursMs), rounds, loggedIn, qPrintable(Corvane::Bench::machineLoad()));
    std::printf("ui_cold_start ratio=%.3f target=0.67\n", median(pairs));
    std::printf("ui_cold_start value=%.1f unit=ms target=500\n", median(oursMs));
    std::fflush(stdout);
    return 0;
}
