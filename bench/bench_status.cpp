#include "controller/StateModule.h"
#include "platform/app/ProcessLifetime.h"
#include "platform/async/RunOnUi.h"
#include "tests/support/TemporaryHome.h"
#include "tests/viewmodel/statusupdating/StatusUpdaterRig.h"

#include <QCoreApplication>

#include <algorithm>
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

    std::atomic<long long> longestHoldNs{0};
    std::vector<std::vector<long long>> holds(Threads);
    const auto players = std::array{Common::ShadowPlayerState::BUFFERING, Common::ShadowPlayerState::PLAYING};
    const double ours = runThreads([&](int t, int i) {
        const auto before = Clock::now();
        controllers[std::size_t(t)]->SetPlayerStatus(players[std::size_t(i % 2)], true);
        const long long held = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - before).count();
        holds[std::size_t(t)].push_back(held);
        long long seen = longestHoldNs.load();
        while (held > seen && !longestHoldNs.compare_exchange_weak(seen, held)) {
        }
    });

    // The same payloads, a copy of each status, posted to a function that does nothing.
    QObject receiver;
    const double bare = runThreads([&](int t, int) {
        auto payload = std::make_shared<Types::LivingItems::ControllerStatus>();
        payload->setControllerId(controllers[std::size_t(t)]->Status()->ControllerId());
        QMetaObject::invokeMethod(&receiver, [payload] {}, Qt::QueuedConnection);
    });

    std::vector<long long> all;
    for (const auto& own : holds)
        all.insert(all.end(), own.begin(), own.end());
    std::sort(all.begin(), all.end());
    std::printf("raise hold median %.1f us, 99.9%% %.1f us\n", double(all[all.size() / 2]) / 1000.0,
                double(all[all.size() * 999 / 1000]) / 1000.0);
    const double total = double(Threads) * EventsPerThread;
    std::printf("applied %.0f events/s, bare queue %.0f events/s\n", total / ours, total / bare);
    std::printf("status_apply ratio=%.3f target=0.5\n", bare / ours);
    std::printf("raise_hold value=%.1f unit=us target=100\n", double(longestHoldNs.load()) / 1000.0);
    std::fflush(stdout);
    return 0;
}
