// The radio page opened on a list of 1,000 stations from the fake catalogue server, from the
// answer's arrival to the page painted (the answer read, the view model and the tiles built,
// one frame grabbed), against the answer factory alone on the same body; the whole navigation
// (the page made and the request on loopback first) is printed beside it.
// Prints the renderer and
//   "ui_navigation ratio=<factory / ours> target=0.25"
//   "ui_navigation value=<ours, median> unit=ms target=100".
// Medians of the run, with where the time went; the machine is shared.
//
// The app draws through OpenGL on an X server; without a display the benchmark starts an Xvfb
// of its own (Mesa's llvmpipe). With QT_QPA_PLATFORM set it runs where that says. With
// "--threaded" the scene graph renders on a thread of its own (QSG_RENDER_LOOP=threaded), as
// the app's window does on a desktop; the loop seen at work is printed either way.
// Each measured page has a function of its own below, called from main().
#include "api/broadcast/BroadcastFactory.h"
#include "bench/BenchWindow.h"
#include "bench/ListAnswerTiming.h"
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
#include <memory>
#include <string_view>
#include <vector>

namespace {

using Corvane::Tests::RadioShell;
using Corvane::Tests::RadioStationList;

constexpr int kStations = 1000;
constexpr int kRounds = 11;

using Corvane::Bench::median;
using Corvane::Bench::msSince;
using Corvane::Bench::waitPrecisely;

// The factory alone on the body the server gives.
double factoryMs(const QString& body) { return Corvane::Bench::listFactoryMs(body, kStations); }

// One opening of the page, and where its time went: until the page is the frame's current one,
// until the server has its request, until the stations are in the grid, until its first
// station is shown, until that frame is painted.
struct Opening {
    double pageMs = 0;
    double requestMs = 0;
    double answerMs = 0;
    double tileMs = 0;
    double totalMs = 0;
};

// The dashboard first (not measured), then the radio page until its first station is shown and
// a frame of it is painted.
Opening openRadioPage(RadioShell& rig)
{
    auto* frame = rig.main()->FrameView();
    frame->Navigate(QStringLiteral("DashboardPage"),
                    QVariant::fromValue(Corvane::ViewModel::NavigationTuple{rig.main()->ViewModelRoot(), nullptr, {}}));
    if (!waitPrecisely([frame] { return frame->CurrentPageName() == u"dashboardPage"; }, 15000))
        std::abort();
    rig.harness->view().grabWindow();
    const QString first = RadioStationList::stationName(0);
    Opening opening;
    QElapsedTimer timer;
    timer.start();
    frame->Navigate(QStringLiteral("RadioPage"),
                    QVariant::fromValue(Corvane::ViewModel::NavigationTuple{rig.main()->ViewModelRoot(), nullptr, {}}));
    const qsizetype before = rig.peers.catalogue.requests().size();
    const auto shown = [&] {
        if (opening.requestMs == 0 && rig.peers.catalogue.requests().size() > before)
            opening.requestMs = msSince(timer);
        if (frame->CurrentPageName() != u"radioPage")
            return false;
        if (opening.pageMs == 0)
            opening.pageMs = msSince(timer);
        auto* grid = rig.harness->find(QStringLiteral("itemsGridView"));
        if (opening.answerMs == 0 && grid && grid->property("itemCount").toInt() > 0)
            opening.answerMs = msSince(timer);
        return rig.tile(first) != nullptr;
    };
    if (!waitPrecisely(shown, 15000))
        std::abort();
    opening.tileMs = msSince(timer);
    rig.harness->view().grabWindow();
    opening.totalMs = msSince(timer);
    return opening;
}

// One page: its rounds against the factory's, printed as the page's two lines.
void measureRadioPage(RadioShell& rig, const QByteArray& body)
{
    const QString text = QString::fromUtf8(body);
    openRadioPage(rig);
    factoryMs(text);
    std::vector<double> ours, pages, requests, answers, tiles, factory;
    for (int i = 0; i < kRounds; ++i) {
        const Opening opening = openRadioPage(rig);
        ours.push_back(opening.totalMs);
        pages.push_back(opening.pageMs);
        requests.push_back(opening.requestMs);
        answers.push_back(opening.answerMs);
        tiles.push_back(opening.tileMs);
        factory.push_back(factoryMs(text));
    }
    // The figure runs from the answer's arrival: from the moment the server has the request
    // (its answer leaves at once over loopback) to the page painted.
    std::vector<double> fromArrival;
    for (std::size_t i = 0; i < ours.size(); ++i)
        fromArrival.push_back(ours[i] - requests[i]);
    const double navigationMs = median(ours);
    const double oursMs = median(fromArrival);
    const double factoryMedian = median(factory);
    std::printf("ui_navigation radio_page_ms=%.1f from_arrival_ms=%.1f factory_ms=%.2f stations=%d\n", navigationMs,
                oursMs, factoryMedian, kStations);
    std::printf("ui_navigation page_current_ms=%.1f request_at_server_ms=%.1f stations_in_grid_ms=%.1f "
                "first_tile_ms=%.1f painted_ms=%.1f\n",
                median(pages), median(requests), median(answers), median(tiles), navigationMs);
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
