// The episode page opened on a podcast of 1,000 episodes from the fake catalogue server, from
// the navigation to the page painted (the episode list on loopback, the answer read, the view
// model, the grid holding all 1,000 and the tiles in view built, the first episode's detail,
// one frame grabbed), against the
// answer factory alone on the same body. Prints the renderer and
//   "ui_navigation_episode ratio=<factory / ours> target=0.25"
//   "ui_navigation_episode value=<ours, median> unit=ms target=100".
// Medians of the run; the machine is shared.
//
// The app draws through OpenGL on an X server; without a display the benchmark starts itself
// again under Xvfb (Mesa's llvmpipe). With QT_QPA_PLATFORM set it runs where that says.
#include "api/broadcast/BroadcastFactory.h"
#include "bench/BenchWindow.h"
#include "bench/ListAnswerTiming.h"
#include "platform/app/ProcessLifetime.h"
#include "tests/support/TemporaryHome.h"
#include "tests/views/PodcastShell.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastViewData.h"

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

// The factory alone on the body the server gives.
double factoryMs(const QString& body) { return Corvane::Bench::listFactoryMs(body, kEpisodes); }

// The podcast's single view as the podcast page hands it over; its episodes are the 1,000.
Corvane::ViewModel::NavigationTuple podcastTuple(PodcastShell& rig)
{
    using namespace Corvane::Types::Podcast::Podcast;
    auto answer = std::make_shared<Corvane::Types::Base::BroadcastAnswer>();
    auto view = std::make_shared<BroadcastPodcastSinglePodcastView>();
    view->data = std::make_shared<BroadcastPodcastSinglePodcastViewData>();
    view->data->podcast = std::make_shared<BroadcastPodcastPodcast>();
    view->data->podcast->podcastUID = QStringLiteral("bench-podcast");
    view->data->podcast->podcastName = QStringLiteral("Field Notes");
    answer->BroadcastSingleViewAnswer = view;
    return {rig.main()->ViewModelRoot(), answer, QStringLiteral("Episode")};
}

// The dashboard first (not measured), then the episode page until its load has ended, the grid
// holds every episode, the first episode's tile is shown and a frame of the page is painted.
double episodePageMs(PodcastShell& rig)
{
    auto* frame = rig.main()->FrameView();
    frame->Navigate(QStringLiteral("DashboardPage"),
                    QVariant::fromValue(Corvane::ViewModel::NavigationTuple{rig.main()->ViewModelRoot(), nullptr, {}}));
    if (!QTest::qWaitFor([frame] { return frame->CurrentPageName() == u"dashboardPage"; }, 15000))
        std::abort();
    rig.harness->view().grabWindow();
    const QString first = QStringLiteral("A walk by the river");
    const auto gridCount = [&rig] {
        QQuickItem* grid = rig.harness->find(QStringLiteral("itemsGridView"));
        return grid ? grid->property("count").toInt() : 0;
    };
    QElapsedTimer timer;
    timer.start();
    frame->Navigate(QStringLiteral("EpisodePage"), QVariant::fromValue(podcastTuple(rig)));
    const bool shown = QTest::qWaitFor(
        [&] {
            return frame->CurrentPageName() == u"episodePage" && rig.current()->TimeoutForDoubleTapped() == 300
                && !rig.main()->ViewModelRoot()->MessageShowing()->IsUiBlocked()
                && !rig.current()->property("selectedEpisodeName").toString().isEmpty() && gridCount() == kEpisodes
                && rig.episodeTile(first);
        },
        30000);
    if (!shown) {
        std::fprintf(stderr, "page=%s loaded=%d blocked=%d selected=%s grid=%d tiles=%d\n",
                     qPrintable(frame->CurrentPageName()),
                     rig.current()->TimeoutForDoubleTapped() == 300,
                     rig.main()->ViewModelRoot()->MessageShowing()->IsUiBlocked(),
                     qPrintable(rig.current()->property("selectedEpisodeName").toString()), gridCount(),
                     int(rig.harness->findAll(QStringLiteral("episodeTile")).size()));
        std::abort();
    }
    rig.harness->view().grabWindow();
    return msSince(timer);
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
    episodePageMs(rig);
    factoryMs(text);
    std::vector<double> ours, factory;
    for (int i = 0; i < kRounds; ++i) {
        ours.push_back(episodePageMs(rig));
        factory.push_back(factoryMs(text));
    }
    const double oursMs = median(ours);
    const double factoryMedian = median(factory);
    std::printf("ui_navigation_episode episode_page_ms=%.1f factory_ms=%.2f episodes=%d\n", oursMs, factoryMedian,
                kEpisodes);
    std::printf("ui_navigation_episode ratio=%.3f target=0.25\n", factoryMedian / oursMs);
    std::printf("ui_navigation_episode value=%.1f unit=ms target=100\n", oursMs);
    std::fflush(stdout);
    const bool settled = rig.end();
    return settled ? 0 : 1;
}
