// The episode page opened on a podcast of 1,000 episodes from the fake catalogue server, from
// the answer's arrival to the page painted (the episode list read, the view model, the grid
// holding all 1,000 and the tiles in view built, the first episode's detail asked for and shown,
// the load ended, one frame grabbed), against the answer factory alone on the same body; the
// whole navigation and where its time went are printed beside it.
// Prints the renderer and
//   "ui_navigation_episode ratio=<factory / ours> target=0.25"
//   "ui_navigation_episode value=<ours, median> unit=ms target=100".
// Medians of the run; the machine is shared.
//
// The page is painted, filled, under the "Loading…" pane, which stays up at least its minimum
// time from its show (2.5 s, so a fast load does not flash it) whatever the page costs; when it
// lifts is printed too ("pane_lifted_ms"), outside the figure.
//
// The app draws through OpenGL on an X server; without a display the benchmark starts itself
// again under Xvfb (Mesa's llvmpipe). With QT_QPA_PLATFORM set it runs where that says.
#include "api/broadcast/BroadcastFactory.h"
#include "bench/BenchWindow.h"
#include "bench/ListAnswerTiming.h"
#include "platform/app/ProcessLifetime.h"
#include "tests/support/TemporaryHome.h"
#include "tests/views/PodcastShell.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickView>
#include <QSGRendererInterface>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Corvane::Tests::PodcastShell;

constexpr int kEpisodes = 1000;
constexpr int kRounds = 11;

using Corvane::Bench::median;
using Corvane::Bench::msSince;
using Corvane::Bench::waitPrecisely;

// The factory alone on the body the server gives.
double factoryMs(const QString& body) { return Corvane::Bench::listFactoryMs(body, kEpisodes); }

// One opening of the page, each step in ms from the navigation: until the server has the
// episode list's request, until the grid holds every episode, until the first episode's tile
// is shown, until its detail is asked for, until the page is filled and its load has ended,
// until that page is painted, until the "Loading…" pane lifts.
struct Opening {
    double requestMs = 0;
    double listedMs = 0;
    double tileMs = 0;
    double detailRequestMs = 0;
    double filledMs = 0;
    double paintedMs = 0;
    double liftedMs = 0;
};

// The dashboard first (not measured), then the episode page until it is filled, its load has
// ended and a frame of it is painted; then until the pane lifts, so the next opening starts on a
// free window.
Opening openEpisodePage(PodcastShell& rig)
{
    auto* frame = rig.main()->FrameView();
    auto* messages = rig.main()->ViewModelRoot()->MessageShowing();
    frame->Navigate(QStringLiteral("DashboardPage"),
                    QVariant::fromValue(Corvane::ViewModel::NavigationTuple{rig.main()->ViewModelRoot(), nullptr, {}}));
    if (!waitPrecisely([&] { return frame->CurrentPageName() == u"dashboardPage" && !messages->IsUiBlocked(); }, 15000))
        std::abort();
    rig.harness->view().grabWindow();
    const QString first = QStringLiteral("A walk by the river");
    const auto gridCount = [&rig] {
        QQuickItem* grid = rig.harness->find(QStringLiteral("itemsGridView"));
        return grid ? grid->property("count").toInt() : 0;
    };
    const auto onPage = [frame] { return frame->CurrentPageName() == u"episodePage"; };
    const int lists = rig.requestsTo(PodcastShell::kEpisodes);
    const int details = rig.requestsTo(PodcastShell::kOneEpisode + QStringLiteral("fn-1"));
    Opening opening;
    QElapsedTimer timer;
    timer.start();
    frame->Navigate(
        QStringLiteral("EpisodePage"),
        QVariant::fromValue(rig.podcastTuple(QStringLiteral("bench-podcast"), QStringLiteral("Field Notes"))));
    const auto mark = [&timer](double& step, bool reached) {
        if (step == 0 && reached)
            step = msSince(timer);
    };
    const auto filled = [&] {
        mark(opening.requestMs, rig.requestsTo(PodcastShell::kEpisodes) > lists);
        mark(opening.detailRequestMs, rig.requestsTo(PodcastShell::kOneEpisode + QStringLiteral("fn-1")) > details);
        if (!onPage())
            return false;
        mark(opening.listedMs, gridCount() == kEpisodes);
        mark(opening.tileMs, rig.episodeTile(first) != nullptr);
        return opening.listedMs > 0 && opening.tileMs > 0 && rig.current()->TimeoutForDoubleTapped() == 300
            && !rig.current()->property("selectedEpisodeName").toString().isEmpty();
    };
    if (!waitPrecisely(filled, 30000)) {
        std::fprintf(stderr, "page=%s loaded=%d selected=%s grid=%d tiles=%d\n", qPrintable(frame->CurrentPageName()),
                     rig.current()->TimeoutForDoubleTapped() == 300,
                     qPrintable(rig.current()->property("selectedEpisodeName").toString()), gridCount(),
                     int(rig.harness->findAll(QStringLiteral("episodeTile")).size()));
        std::abort();
    }
    opening.filledMs = msSince(timer);
    rig.harness->view().grabWindow();
    opening.paintedMs = msSince(timer);
    if (opening.requestMs == 0 || !waitPrecisely([messages] { return !messages->IsUiBlocked(); }, 15000))
        std::abort();
    opening.liftedMs = msSince(timer);
    return opening;
}

} // namespace

int main(int argc, char** argv)
{
    Corvane::Bench::restartUnderXvfb(argv);
    Corvane::Tests::useTemporaryHome();
    QGuiApplication app(argc, argv);
    const Corvane::Platform::ProcessLifetime lifetime;
    PodcastShell rig;
    if (!rig.start()) {
        std::fprintf(stderr, "the fake servers did not start\n");
        return 1;
    }
    rig.prepare();
    const QByteArray body = PodcastShell::episodeList(kEpisodes);
    Corvane::Tests::HttpTestRoute route;
    route.body = body;
    rig.peers.catalogue.answerForQuery(PodcastShell::kEpisodes, "podcastUID=bench-podcast", route);
    if (!rig.openMain(1280, 800)) {
        std::fprintf(stderr, "the main page did not open\n");
        return 1;
    }
    std::printf("renderer=%s platform=%s\n",
                Corvane::Bench::rendererName(rig.harness->view().rendererInterface()->graphicsApi()),
                qPrintable(QGuiApplication::platformName()));
    const QString text = QString::fromUtf8(body);
    openEpisodePage(rig);
    factoryMs(text);
    std::vector<double> ours, navigations, requests, listed, tiles, detailRequests, filled, lifted, factory;
    for (int i = 0; i < kRounds; ++i) {
        const Opening opening = openEpisodePage(rig);
        // The figure runs from the answer's arrival: from the moment the server has the list's
        // request (its answer leaves at once over loopback) to the page painted.
        ours.push_back(opening.paintedMs - opening.requestMs);
        navigations.push_back(opening.paintedMs);
        requests.push_back(opening.requestMs);
        listed.push_back(opening.listedMs);
        tiles.push_back(opening.tileMs);
        detailRequests.push_back(opening.detailRequestMs);
        filled.push_back(opening.filledMs);
        lifted.push_back(opening.liftedMs);
        factory.push_back(factoryMs(text));
    }
    const double oursMs = median(ours);
    const double factoryMedian = median(factory);
    std::printf("ui_navigation_episode episode_page_ms=%.1f from_arrival_ms=%.1f factory_ms=%.2f episodes=%d\n",
                median(navigations), oursMs, factoryMedian, kEpisodes);
    std::printf("ui_navigation_episode list_request_at_server_ms=%.1f episodes_in_grid_ms=%.1f first_tile_ms=%.1f "
                "detail_request_at_server_ms=%.1f filled_ms=%.1f painted_ms=%.1f pane_lifted_ms=%.1f\n",
                median(requests), median(listed), median(tiles), median(detailRequests), median(filled),
                median(navigations), median(lifted));
    std::printf("ui_navigation_episode ratio=%.3f target=0.25\n", factoryMedian / oursMs);
    std::printf("ui_navigation_episode value=%.1f unit=ms target=100\n", oursMs);
    std::fflush(stdout);
    const bool settled = rig.end();
    return settled ? 0 : 1;
}
