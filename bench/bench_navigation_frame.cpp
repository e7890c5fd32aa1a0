// Two figures of the navigation frame, each against a baseline of the same run:
// navigation_activation: the navigation module's activation of the eight page view models
// (made through the app's factory, the previous set deactivated and dropped, the notices
// received by a page), against making the same eight objects bare and dropping the previous
// ones. resize_burst: 100 size changes of the page within the settle time, on a test clock,
// until the one recalculation is published and the page's reload (a browse request to the
// fake catalogue server) has ended, against one direct ApplyNewParameters on the same page.
// Each ratio = baseline / ours from the fastest pass of the run (the machine is shared).
#include "bench/BenchFigures.h"
#include "common/HouseKeeper.h"
#include "platform/core/Clock.h"
#include "tests/helpers/NavigationTestRig.h"
#include "tests/helpers/ScriptedPageHost.h"
#include "tests/support/FakeCatalogueServer.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/EpisodePageStateModel.h"
#include "viewmodel/NavigationViewModelFactory.h"
#include "viewmodel/PageStateModel.h"

#include <QCoreApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

using namespace Corvane;
using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// A browse page view model as small as the real ones start: a page state, and a reload that
// asks the server for the radio home view.
class BenchListPage final : public ViewModel::ListPageNavigation {
public:
    explicit BenchListPage(ViewModel::CorvaneViewModel& vm) : vm(vm) {}

    ViewModel::PageStateModel* BroadcastPageState() const override { return &pageState; }
    void ConstructPageDueLayout(std::shared_ptr<Types::Base::BroadcastListView> listView) override
    {
        pageState.SetInternalListViewData(std::move(listView));
    }
    QCoro::Task<> RefreshPage() override
    {
        // The path must be the tail of the one BM_ResizeBurst registers with the fake server, and
        // the column number comes from the size module whose recalculation is being measured.
        const auto answer = co_await vm.RequestController()->SendItemRequest(
            QStringLiteral("/broadcast/radio/browse/HomeView/"), QStringLiteral("radio"), QStringLiteral("radio"),
            QStringLiteral("radio"), vm.SizeController()->GetActualColumnNumber());
        // A reload without a list would be cheaper than a real one and spoil the figure, so the
        // run ends here.
        if (!answer || !answer->BroadcastListViewAnswer)
            std::abort();
        // Counted only after the answer has come, so BM_ResizeBurst can wait on this number to
        // know that the whole reload is over.
        ++reloads;
    }
    QCoro::Task<std::optional<ViewModel::NavigationTuple>>
    ItemNavigation(std::shared_ptr<Types::Base::BroadcastBaseItem>, QString) override
    {
        co_return std::nullopt;
    }
    void deactivate() override { active = false; }

    ViewModel::CorvaneViewModel& vm;
    // Mutable because the const getter hands out a pointer through which the state can be changed.
    mutable ViewModel::PageStateModel pageState;
    int reloads = 0;
    bool active = true;
};

// Loading ends at once without a request, so what this page costs is its construction, its page
// state and its removal.
class BenchEpisodePage final : public ViewModel::EpisodePageNavigation {
public:
    ViewModel::EpisodePageStateModel* EpisodePageState() const override { return &pageState; }
    QCoro::Task<> LoadEpisodePage(std::shared_ptr<Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView>,
                                  QString) override
    {
        co_return;
    }
    void deactivate() override { active = false; }

    mutable ViewModel::EpisodePageStateModel pageState;
    bool active = true;
};

// The update and delete coroutines do nothing; the one piece of work is in deactivate, which
// clears the selection by setting the index to -1.
class BenchRecordPage final : public ViewModel::RecordPageNavigation {
public:
    std::optional<ViewModel::NavigationTuple>
    LocalItemFastPlayNavigation(std::shared_ptr<Types::Base::BroadcastBaseItem>) override
    {
        return std::nullopt;
    }
    QCoro::Task<> UpdateOngoing() override { co_return; }
    QCoro::Task<> UpdateRecordedStreams() override { co_return; }
    QCoro::Task<> UpdateDownloadedEpisodes() override { co_return; }
    ViewModel::PageStateModel* OngoingPageState() const override { return &pageState; }
    QCoro::Task<> DeleteSavedFile(std::shared_ptr<Types::Local::BroadcastLocalListItem>) override { co_return; }
    void deactivate() override { pageState.SetSelectedItemIndex(-1); }

    mutable ViewModel::PageStateModel pageState;
};

// Carries a QTimer so that making and dropping the object includes the cost of a QObject member.
// The timer is not started here, and stopping an idle one is harmless.
class BenchStatusUpdater final : public ViewModel::PageContentUpdater {
public:
    void UpdatePageContentFromHistoryList(Common::ActivePageName) override {}
    QList<std::shared_ptr<Types::LivingItems::ControllerStatus>> HistoryStatuses() const override { return {}; }
    void deactivate() override { timer.stop(); }

    QTimer timer;
};

class BenchTiles final : public ViewModel::ReplaceableViewModel {
public:
    void deactivate() override {}
};

// Dashboard, radio and podcast share BenchListPage. Both sides of the activation figure use this
// factory, so the cost of the objects themselves is the same for each.
class BenchViewModels final : public ViewModel::NavigationViewModelFactory {
public:
    std::unique_ptr<ViewModel::BrowsePageNavigation> CreateDashboardNavigation(ViewModel::CorvaneViewModel& vm) override
    {
        return std::make_unique<BenchListPage>(vm);
    }
    std::unique_ptr<ViewModel::ListPageNavigation> CreateRadioNavigation(ViewModel::CorvaneViewModel& vm) override
    {
        return std::make_unique<BenchListPage>(vm);
    }
    std::unique_ptr<ViewModel::ListPageNavigation> CreatePodcastNavigation(ViewModel::CorvaneViewModel& vm) override
    {
        return std::make_unique<BenchListPage>(vm);
    }
    std::unique_ptr<ViewModel::EpisodePageNavigation> CreateEpisodeNavigation(ViewModel::CorvaneViewModel&) override
    {
        return std::make_unique<BenchEpisodePage>();
    }
    std::unique_ptr<ViewModel::RecordPageNavigation> CreateRecordNavigation(ViewModel::CorvaneViewModel&) override
    {
        return std::make_unique<BenchRecordPage>();
    }
    std::unique_ptr<ViewModel::PageContentUpdater> CreateStatusUpdater(ViewModel::CorvaneViewModel&) override
    {
        return std::make_unique<BenchStatusUpdater>();
    }
    std::unique_ptr<ViewModel::ReplaceableViewModel> CreateTilesViewModel() override
    {
        return std::make_unique<BenchTiles>();
    }
};

// The same eight objects, made one after the other and kept until the next set.
struct BareSet {
    // Assigning a new set moves the members over one by one in this order, and each old object is
    // destroyed as its successor takes its place. The new set is therefore complete before the
    // first old object goes.
    std::unique_ptr<ViewModel::BrowsePageNavigation> dashboard;
    std::unique_ptr<ViewModel::ListPageNavigation> radio;
    std::unique_ptr<ViewModel::ListPageNavigation> podcast;
    std::unique_ptr<ViewModel::EpisodePageNavigation> episode;
    std::unique_ptr<ViewModel::RecordPageNavigation> record;
    std::unique_ptr<ViewModel::PageNavigationViewModel> page;
    std::unique_ptr<ViewModel::PageContentUpdater> status;
    std::unique_ptr<ViewModel::ReplaceableViewModel> tiles;
};

// Makes the objects without deactivating the old ones or sending notices; those steps belong to
// the module's side of the comparison.
BareSet bareSet(BenchViewModels& factory, ViewModel::CorvaneViewModel& vm)
{
    BareSet set;
    set.dashboard = factory.CreateDashboardNavigation(vm);
    set.radio = factory.CreateRadioNavigation(vm);
    set.podcast = factory.CreatePodcastNavigation(vm);
    set.episode = factory.CreateEpisodeNavigation(vm);
    set.record = factory.CreateRecordNavigation(vm);
    // The factory has no method for this one, so it is made directly to bring the set to eight.
    set.page = std::make_unique<ViewModel::PageNavigationViewModel>(vm);
    set.status = factory.CreateStatusUpdater(vm);
    set.tiles = factory.CreateTilesViewModel();
    return set;
}

// One activation is too short to time well, so a pass times many and divides: a pass of 10 ms
// means 5 microseconds each.
constexpr int ActivationsPerPass = 2000;

void BM_NavigationActivation(benchmark::State& state)
{
    // Declared before the kept set, and so destroyed after it: the list pages in that set hold a
    // reference to this view model.
    ViewModel::CorvaneViewModel vm;
    auto factory = std::make_shared<BenchViewModels>();
    auto& module = *vm.NavigationController();
    // Must come before the first activation, which already needs the factory to make its view
    // models.
    module.SetViewModelFactory(factory);
    // A page bound to every property, as the list pages are.
    QObject page;
    int notices = 0;
    // Seven signals for eight objects: the tiles view model has none in this list. The page is the
    // context object, so the connections end with it.
    for (auto signal : {&ViewModel::NavigationControllerModule::dashboardNavigationChanged,
                        &ViewModel::NavigationControllerModule::radioNavigationChanged,
                        &ViewModel::NavigationControllerModule::podcastNavigationChanged,
                        &ViewModel::NavigationControllerModule::episodeNavigationChanged,
                        &ViewModel::NavigationControllerModule::recordNavigationChanged,
                        &ViewModel::NavigationControllerModule::pageNavigationChanged,
                        &ViewModel::NavigationControllerModule::statusUpdaterChanged})
        QObject::connect(&module, signal, &page, [&] { ++notices; });
    // This first activation and the first bare set are not timed. They give the first timed round
    // a previous set to drop, like the later rounds.
    module.ActivateModule(vm);
    BareSet kept = bareSet(*factory, vm);

    // Start values far above a real pass in seconds, so the first pass replaces them.
    double ours = 1e9;
    double bare = 1e9;
    for (auto _ : state) {
        auto start = SteadyClock::now();
        for (int i = 0; i < ActivationsPerPass; ++i)
            kept = bareSet(*factory, vm);
        bare = std::min(bare, secondsSince(start));
        start = SteadyClock::now();
        for (int i = 0; i < ActivationsPerPass; ++i)
            module.ActivateModule(vm);
        ours = std::min(ours, secondsSince(start));
    }
    // Seven notices for each of 2000 activations make 14000, the least a single pass should bring.
    // Fewer would mean that the page was not listening and the time left out the delivery of
    // notices.
    if (notices < 7 * ActivationsPerPass)
        std::abort();
    state.counters["activation_us"] = ours / ActivationsPerPass * 1e6;
    state.counters["bare_us"] = bare / ActivationsPerPass * 1e6;
    // Above 1 the module is faster than the bare loop: 4 microseconds bare against 5 through the
    // module gives 0.8.
    Bench::reportRatio("navigation_activation", bare / ours, 0.8);
}
BENCHMARK(BM_NavigationActivation)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ResizeBurst(benchmark::State& state)
{
    Tests::FakeCatalogueServer server;
    if (!server.start())
        std::abort();
    Tests::useCatalogue({&server});
    std::optional<Api::AppServices> services;
    Tests::prepareBrowseCase(services, server);
    // Without an answer at this path the dashboard's reload gets no list and aborts the run.
    server.answerWithFixture(QStringLiteral("/3.0/sid-7/broadcast/radio/browse/HomeView/"),
                             QStringLiteral("browse-radio-home.json"));
    Common::HouseKeeper::ApplicationWorkingMode = Common::AppWorkingMode::ONLINE;
    Platform::FixedClock clock;
    // The clock is set for the whole process by the address of a local, so it has to be taken out
    // again before this function returns.
    Platform::Clock::setCurrent(&clock);

    ViewModel::CorvaneViewModel vm;
    auto& session = *vm.SessionController();
    Tests::useCatalogueSession(session, server);
    vm.RequestController()->ActivateModule(session);
    vm.NavigationController()->SetViewModelFactory(std::make_shared<BenchViewModels>());
    vm.NavigationController()->ActivateModule(vm);
    auto& size = *vm.SizeController();
    size.ActivateModule(vm);
    // The cast holds because CreateDashboardNavigation returns a BenchListPage. The reference is
    // good only until the next activation of the navigation module, which would replace the
    // object, so there must be none below.
    auto& dashboard = static_cast<BenchListPage&>(*vm.NavigationController()->DashboardNavigation());
    Tests::ScriptedPageHost page;
    page.name = QStringLiteral("dashboardPage");
    page.width = 1000;
    page.height = 700;
    size.SetPage(&page);
    // Found by object name, which must stay the same as the one the size module gives its timer.
    QTimer* const timer = size.findChild<QTimer*>(QStringLiteral("dispatcherTimer"));
    int published = 0;
    // Counts published recalculations; the check at the end of each pass relies on it.
    QObject::connect(size.ServerGridViewSizes(), &ViewModel::GridViewSizesModel::gridViewMaxWidthChanged,
                     [&] { ++published; });

    double ours = 1e9;
    double direct = 1e9;
    for (auto _ : state) {
        auto start = SteadyClock::now();
        // Waits until the direct call has ended, so none of its work runs on into the burst timed
        // next.
        QCoro::waitFor(size.ApplyNewParameters());
        direct = std::min(direct, secondsSince(start));

        // Both counts are read after the direct call, so whatever it reloaded or published is not
        // taken for a result of the burst.
        const int reloadsBefore = dashboard.reloads;
        const int publishedBefore = published;
        start = SteadyClock::now();
        for (int i = 0; i < 100; ++i) {
            // Widths run from 1000 to 1060 in steps of 10 and start again, so each step differs
            // from the one before. The last, i = 99, leaves 1010.
            page.resize(1000 + (i % 7) * 10, 700);
            clock.advanceMs(4);
        }
        // Moves the test clock a full interval past the last size change, so the page counts as
        // settled without real waiting.
        clock.advanceMs(ViewModel::Modules::Size::SizeControllerModule::TIMER_INTERVAL_MS);
        // The timer itself runs on real time; starting it with 0 makes it fire on the next turn of
        // the event loop.
        timer->start(0);
        // Sleeps between events instead of spinning, and ends once RefreshPage has counted its
        // answer.
        while (dashboard.reloads == reloadsBefore)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ours = std::min(ours, secondsSince(start));
        // The burst must lead to exactly one recalculation and leave the timer stopped. A second
        // one, or a timer still running, would mean the changes were not gathered into one.
        if (published != publishedBefore + 1 || timer->isActive())
            std::abort();
    }
    // The page is destroyed before the view model, so the size module must let go of its pointer
    // first.
    size.SetPage(nullptr);
    Platform::Clock::setCurrent(nullptr);
    state.counters["burst_ms"] = ours * 1e3;
    state.counters["direct_ms"] = direct * 1e3;
    Bench::reportRatio("resize_burst", direct / ours, 0.9);
}
BENCHMARK(BM_ResizeBurst)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
