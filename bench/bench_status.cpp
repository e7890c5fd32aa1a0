#include "controller/ControllerStatusUpdater.h"
#include "controller/StateModule.h"
#include "platform/app/ProcessLifetime.h"
#include "platform/async/RunOnUi.h"
#include "tests/support/TemporaryHome.h"
#include "tests/viewmodel/statusupdating/StatusUpdaterRig.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

// How fast controller statuses reach the screen: 10,000 status changes from 4 controller threads
// onto the UI thread while the radio page shows 500 stations, against the same payloads posted
// to an empty function; and the longest time a controller thread is held by a raise.

using namespace Corvane;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Threads = 4;
constexpr int EventsPerThread = 2500;
constexpr int Stations = 500;

// Runs the UI queue until everything posted before this call has run.
void drainUiQueue()
{
    bool done = false;
    Platform::runOnUi([&] { done = true; });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

template <typename Raise> double runThreads(Raise raise)
{
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([t, &raise] {
            // A controller thread has allocated long before it raises: its heap is set up.
            const auto warm = std::make_unique<QString>(QStringLiteral("warm %1").arg(t));
            for (int i = 0; i < EventsPerThread; ++i)
                raise(t, i);
        });
    for (auto& worker : workers)
        worker.join();
    drainUiQueue();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// How long each raise held its thread, per thread, so the threads share nothing while timing.
class Holds {
public:
    Holds()
    {
        for (auto& own : perThread)
            own.reserve(EventsPerThread);
    }

    template <typename Raise> void time(int thread, Raise raise)
    {
        const auto before = Clock::now();
        raise();
        perThread[std::size_t(thread)].push_back(
            std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - before).count());
    }

    double longestUs() const { return double(sorted().back()) / 1000.0; }

    void print(const char* what) const
    {
        const auto all = sorted();
        std::printf("%s median %.1f us, 99.9%% %.1f us, longest %.1f us\n", what, double(all[all.size() / 2]) / 1000.0,
                    double(all[all.size() * 999 / 1000]) / 1000.0, double(all.back()) / 1000.0);
    }

private:
    std::vector<long long> sorted() const
    {
        std::vector<long long> all;
        for (const auto& own : perThread)
            all.insert(all.end(), own.begin(), own.end());
        std::sort(all.begin(), all.end());
        return all;
    }

    std::array<std::vector<long long>, Threads> perThread;
};

} // namespace

int main(int argc, char** argv)
{
    Tests::useTemporaryHome();
    QCoreApplication app(argc, argv);
    const Platform::ProcessLifetime lifetime;

    Tests::StatusUpdaterRig rig;
    rig.showPage(Common::ActivePageName::RADIO);
    QList<std::shared_ptr<Types::Base::BroadcastBaseItem>> items;
    for (int i = 0; i < Stations; ++i)
        items << Tests::StatusUpdaterRig::station(QStringLiteral("station-%1").arg(i), 0);
    Tests::StatusUpdaterRig::showList(rig.radioPage().pageState, items);

    std::vector<std::unique_ptr<Controller::StateModule>> controllers;
    for (int t = 0; t < Threads; ++t) {
        auto module = std::make_unique<Controller::StateModule>();
        module->Status()->setControllerId(QStringLiteral("station-%1").arg(t * 100));
        module->Status()->setControllerType(Common::ControllerType::RADIO);
        module->SetControllerStatus(Common::ControllerState::STARTED, false);
        controllers.push_back(std::move(module));
    }

    const auto players = std::array{Common::ShadowPlayerState::BUFFERING, Common::ShadowPlayerState::PLAYING};
    const auto raise = [&](int t, int i) {
        controllers[std::size_t(t)]->SetPlayerStatus(players[std::size_t(i % 2)], true);
    };
    Holds ours;
    const double oursSeconds = runThreads([&](int t, int i) { ours.time(t, [&] { raise(t, i); }); });

    // The floor under a raise, in the same run: the controllers' status lock and the hub with one
    // handler that does nothing, without the screen's hand-over.
    rig.updater().deactivate();
    Holds hubAlone;
    {
        const auto nothing = Controller::ControllerStatusUpdater::Instance().OnControllerStatusWasChanged.subscribe(
            [](const std::shared_ptr<Types::LivingItems::ControllerStatus>&, Common::UpdateType) {});
        runThreads([&](int t, int i) { hubAlone.time(t, [&] { raise(t, i); }); });
    }

    // The same payloads, a copy of each status, posted to a function that does nothing.
    QObject receiver;
    const double bareSeconds = runThreads([&](int t, int) {
        auto payload = std::make_shared<Types::LivingItems::ControllerStatus>();
        payload->setControllerId(controllers[std::size_t(t)]->Status()->ControllerId());
        QMetaObject::invokeMethod(&receiver, [payload] {}, Qt::QueuedConnection);
    });

    ours.print("raise hold");
    hubAlone.print("raise hold of the hub alone");
    const double total = double(Threads) * EventsPerThread;
    std::printf("applied %.0f events/s, bare queue %.0f events/s\n", total / oursSeconds, total / bareSeconds);
    std::printf("status_apply ratio=%.3f target=0.5\n", bareSeconds / oursSeconds);
    std::printf("raise_hold value=%.1f unit=us target=100\n", ours.longestUs());
    std::fflush(stdout);
    return 0;
}
