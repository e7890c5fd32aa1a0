// The app's cold start, from starting its binary to the first frame of a filled dashboard
// (the demo's peers on loopback, the demo's fixtures), against a bare ApplicationWindow with
// one Label, in the same default style, started as a process the same way. Prints the
// renderer, "ui_cold_start ratio=<bare / ours> target=0.67" and
// "ui_cold_start value=<ours> unit=ms target=500".
//
// Ours is the wall time from the start of the process to the demo's line that the dashboard is
// filled, less the time the demo spends setting itself up (its peers — icecast, the TLS
// catalogue — its copy of the settings and its seeded recordings), which the demo reports and
// the installed app never does. The bare one is this program again with
// "--bare": from its start to its first frame swapped. Rounds alternate, so a change of the
// machine's load falls on both; the figures are medians.
//
// Without a display the benchmark starts itself again under Xvfb (Mesa's llvmpipe).
#include "bench/BenchWindow.h"
#include "platform/app/ProcessLifetime.h"
#include "tests/support/TemporaryHome.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSGRendererInterface>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr int kRounds = 7;
constexpr int kTimeoutMs = 60000;

const char* const bareWindow = R"(import QtQuick
import QtQuick.Controls
ApplicationWindow {
    visible: true
    width: 1280
    height: 800
    Label { anchors.centerIn: parent; text: "Corvane" }
})";


// The baseline's own run: up to the first frame, then out.
int runBare(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(bareWindow);
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [window] {
            std::printf("bare first frame renderer=%s platform=%s\n",
                        Corvane::Bench::rendererName(window->rendererInterface()->graphicsApi()),
                        qPrintable(QGuiApplication::platformName()));
            std::fflush(stdout);
            QGuiApplication::quit();
        },
        Qt::QueuedConnection);
    return QGuiApplication::exec();
}

struct Start {
    double ms = -1;
    QString line; // the line that ended the wait
};

// Starts the program and waits for a line matching `done`; the time is from the start to
// that line, less what `less` (a number in a line) names. -1 when it never comes.
Start timeStart(const QString& program, const QStringList& arguments, const QRegularExpression& done,
                const std::optional<QRegularExpression>& less)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    Start start;
    double subtract = 0;
    QByteArray pending;
    timer.start();
    process.start(program, arguments);
    while (start.ms < 0 && process.state() != QProcess::NotRunning) {
        if (!process.waitForReadyRead(kTimeoutMs) && process.state() != QProcess::Running)
            break;
        const double at = double(timer.nsecsElapsed()) / 1e6;
        pending += process.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            if (less) {
                if (const auto match = less->match(line); match.hasMatch())
                    subtract = match.captured(1).toDouble();
            }
            if (done.match(line).hasMatch()) {
                start.ms = at - subtract;
                start.line = line;
                break;
            }
        }
        if (timer.elapsed() > kTimeoutMs)
            break;
    }
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
    return start;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}


} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string_view(argv[1]) == "--bare")
        return runBare(argc, argv);
    Corvane::Bench::restartUnderXvfb(argv);
    // The children share the temporary home: the demo's settings and log go there.
    Corvane::Tests::useTemporaryHome();
    QCoreApplication app(argc, argv);
    const Corvane::Platform::ProcessLifetime lifetime;

    const QString self = QCoreApplication::applicationFilePath();
    const QString demo = QStringLiteral(CORVANE_DEMO_BINARY);
    const QRegularExpression bareDone(QStringLiteral("^bare first frame"));
    const QRegularExpression oursDone(QStringLiteral("^corvane-demo: dashboard filled"));
    const QRegularExpression peers(QStringLiteral("^corvane-demo: demo set up in ([0-9.]+) ms"));
    const QStringList oursArguments{QStringLiteral("--quit-when-dashboard-filled")};

    // One of each first: the files come into the page cache, the shader caches fill.
    const Start warmBare = timeStart(self, {QStringLiteral("--bare")}, bareDone, std::nullopt);
    const Start warmOurs = timeStart(demo, oursArguments, oursDone, peers);
    if (warmBare.ms < 0 || warmOurs.ms < 0) {
        std::fprintf(stderr, "ui_cold_start: %s did not reach its first frame\n", warmBare.ms < 0 ? "the bare window" : "the app");
        return 1;
    }
    std::vector<double> bare, ours, pairs;
    for (int i = 0; i < kRounds; ++i) {
        const Start b = timeStart(self, {QStringLiteral("--bare")}, bareDone, std::nullopt);
        const Start o = timeStart(demo, oursArguments, oursDone, peers);
        if (b.ms < 0 || o.ms < 0)
            return 1;
        bare.push_back(b.ms);
        ours.push_back(o.ms);
        pairs.push_back(b.ms / o.ms);
    }
    std::printf("%s\n%s\n", qPrintable(warmBare.line), qPrintable(warmOurs.line));
    std::printf("ui_cold_start wall_ms bare=%.1f ours=%.1f\n", median(bare), median(ours));
    std::printf("ui_cold_start ratio=%.3f target=0.67\n", median(pairs));
    std::printf("ui_cold_start value=%.1f unit=ms target=500\n", median(ours));
    return 0;
}
