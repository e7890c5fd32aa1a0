// The radio page opened on a list of 1,000 stations from the fake catalogue server, from the
// navigation to the page painted (the request on loopback, the answer read, the view model
// and the tiles built, one frame grabbed), against the answer factory alone on the same body.
// Prints the renderer and
//   "ui_navigation ratio=<factory / ours> target=0.25"
//   "ui_navigation value=<ours, median> unit=ms target=100".
// Medians of the run; the machine is shared.
//
// The app draws through OpenGL on an X server; without a display the benchmark starts an Xvfb
// of its own (Mesa's llvmpipe). With QT_QPA_PLATFORM set it runs where that says. With
// "--threaded" the scene graph renders on a thread of its own (QSG_RENDER_LOOP=threaded), as
// the app's window does on a desktop; the loop seen at work is printed either way.
// Each measured page has a function of its own below, called from main().
#include "api/broadcast/BroadcastFactory.h"
#include "bench/BenchWindow.h"
#include "platform/app/ProcessLifetime.h"
#include "tests/support/RadioStationList.h"
#include "tests/support/TemporaryHome.h"
#include "tests/views/RadioShell.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using Corvane::Tests::RadioShell;
using Corvane::Tests::RadioStationList;

constexpr int kStations = 1000;
constexpr int kRounds = 11;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double msSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

// The factory alone on the body the server gives.
double factoryMs(const QString& body)
{
    QElapsedTimer timer;
    timer.start();
    const auto answer = Corvane::Api::Broadcast::BroadcastFactory().GetBroadcastAnswer(
        body, QStringLiteral("api.test.com"), false);
    const double ms = msSince(timer);
    if (!answer || !answer->BroadcastListViewAnswer || answer->BroadcastListViewAnswer->Data()->size() < kStations)
        std::abort();
    return ms;
}

// The dashboard first (not measured), then the radio page until its first station is shown and
// a frame of it is painted.
double radioPageMs(RadioShell& rig)
{
    auto* frame = rig.main()->FrameView();
    frame->Navigate(QStringLiteral("DashboardPage"),
                    QVariant::fromValue(Corvane::ViewModel::NavigationTuple{rig.main()->ViewModelRoot(), nullptr, {}}));
    if (!QTest::qWaitFor([frame] { return frame->CurrentPageName() == u"dashboardPage"; }, 15000))
        std::abort();
    rig.harness->view().grabWindow();
    const QString first = RadioStationList::stationName(0);
    QElapsedTimer timer;
    timer.start();
    frame->Navigate(QStringLiteral("RadioPage"),
                    QVariant::fromValue(Corvane::ViewModel::NavigationTuple{rig.main()->ViewModelRoot(), nullptr, {}}));
    if (!QTest::qWaitFor([&] { return frame->CurrentPageName() == u"radioPage" && rig.tile(first); }, 15000))
        std::abort();
    rig.harness->view().grabWindow();
    return msSince(timer);
}

// One page: its rounds against the factory's, printed as the page's two lines.
void measureRadioPage(RadioShell& rig, const QByteArray& body)
{
    const QString text = QString::fromUtf8(body);
    radioPageMs(rig);
    factoryMs(text);
    std::vector<double> ours, factory;
    for (int i = 0; i < kRounds; ++i) {
        ours.push_back(radioPageMs(rig));
        factory.push_back(factoryMs(text));
    }
    const double oursMs = median(ours);
    const double factoryMedian = median(factory);
    std::printf("ui_navigation radio_page_ms=%.1f factory_ms=%.2f stations=%d\n", oursMs, factoryMedian, kStations);
    std::printf("ui_navigation ratio=%.3f target=0.25\n", factoryMedian / oursMs);
    std::printf("ui_navigation value=%.1f unit=ms target=100\n", oursMs);
}

// Which loop renders the window: the thread a frame is drawn on, seen at the next frame.
const char* renderLoopSeen(QQuickWindow& window)
{
    auto thread = std::make_shared<std::atomic<QThread*>>(nullptr);
    const auto connection = QObject::connect(
        &window, &QQuickWindow::beforeRendering, &window, [thread] { thread->store(QThread::currentThread()); },
        Qt::DirectConnection);
    window.update();
    const bool drawn = QTest::qWaitFor([&] { return thread->load() != nullptr; }, 5000);
    QObject::disconnect(connection);
    const QThread* renderer = thread->load();
    return !drawn ? "unknown" : renderer == window.thread() ? "basic" : "threaded";
}

} // namespace

int main(int argc, char** argv)
{
    const bool threaded = argc > 1 && std::string_view(argv[1]) == "--threaded";
    if (threaded)
        qputenv("QSG_RENDER_LOOP", "threaded");
    Corvane::Bench::startOwnXvfb();
    Corvane::Tests::useTemporaryHome();
    QGuiApplication app(argc, argv);
    const Corvane::Platform::ProcessLifetime lifetime;
    RadioShell rig;
    if (!rig.start()) {
        std::fprintf(stderr, "the fake servers did not start\n");
        return 1;
    }
    rig.prepare();
    const QByteArray body = RadioStationList::answer(kStations);
    rig.answerBody(RadioShell::kRadio, body);
    // A second opening of the page refreshes it: the same stations again.
    rig.answerBody(QString::fromLatin1(Corvane::Tests::ShellPeers::kSessionPrefix)
                       + QStringLiteral("broadcast/radio/browse/refresh"),
                   body);
    if (!rig.openRadio(1280, 800)) {
        std::fprintf(stderr, "the radio page did not open\n");
        return 1;
    }
    std::printf("renderer=%s platform=%s render_loop=%s\n",
                Corvane::Bench::rendererName(rig.harness->view().rendererInterface()->graphicsApi()),
                qPrintable(QGuiApplication::platformName()), renderLoopSeen(rig.harness->view()));
    measureRadioPage(rig, body);
    std::fflush(stdout);
    const bool settled = rig.end();
    return settled ? 0 : 1;
}
