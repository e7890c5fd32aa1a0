/*
 * Checks that AsyncGate lets one coroutine at a time hold its slot, hands it on in queue order and
 * loses it neither to cancellation nor to threads. Most cases take the slot first, let others
 * queue behind it, then release it and look at who entered and on which thread. The stress cases
 * count overlapping entries and compare a plain counter with the number of entries expected.
 * Waiters record their results through references, so a case must see them finish before its
 * locals go away.
 */
#include "platform/async/AsyncGate.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOnPool.h"
#include "platform/async/RunOnUi.h"
#include "tests/helpers/TestMain.h"

#include <QEventLoop>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace Corvane::Platform;

namespace {

// Counts who is inside the gate; the plain counter is guarded only by the gate itself.
struct Room {
    // Atomic, so that an overlap can be counted reliably even when the gate fails to keep threads
    // apart.
    std::atomic<int> inside = 0;
    std::atomic<int> overlaps = 0;
    long long unguarded = 0;

    void enter()
    {
        // A lone entrant raises the count from 0 to 1. If a second gets in before leave(), it sees
        // 2 and is recorded as an overlap.
        if (++inside != 1)
            ++overlaps;
    }
    void leave() { --inside; }
};

// A QCoro task runs as soon as it is called, up to its first real suspension. Calling this in a
// loop therefore queues the ids in call order, before anyone awaits the tasks. The guard gives the
// slot back when the coroutine ends, after leave().
QCoro::Task<> queueUp(AsyncGate& gate, Room& room, std::vector<int>& order, int id)
{
    auto guard = co_await gate.lock();
    room.enter();
    order.push_back(id);
    co_await runOnPool([] {}); // hold the slot across a real suspension
    room.leave();
}

enum class Ending { Waiting, Entered, Canceled };

// The ending stays Waiting until the gate either grants the slot or throws OperationCanceled.
// After a grant, the guard frees the slot on leaving the try block.
QCoro::Task<> queueUpCancellable(AsyncGate& gate, CancellationToken token, std::vector<int>& order, Ending& ending,
                                 int id)
{
    try {
        auto guard = co_await gate.lock(std::move(token));
        order.push_back(id);
        ending = Ending::Entered;
    } catch (const OperationCanceled&) {
        ending = Ending::Canceled;
    }
}

} // namespace

class TestAsyncGate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void thousandWaitersGetTheSlotInOrderOneAtATime()
    {
        constexpr int waiters = 1000;
        AsyncGate gate;
        Room room;
        std::vector<int> order;
        std::vector<QCoro::Task<>> tasks;
        // The gate is free, so this gets the slot at once. Holding it makes all later callers
        // queue.
        auto first = QCoro::waitFor(gate.lock());
        for (int id = 0; id < waiters; ++id)
            tasks.push_back(queueUp(gate, room, order, id));
        QVERIFY(order.empty());
        first.release();
        // The closure is a temporary, and its coroutine uses it by reference. It lives to the end
        // of this whole expression, which waitFor doesn't leave until the tasks are done.
        QCoro::waitFor([&]() -> QCoro::Task<> {
            for (auto& task : tasks)
                co_await task;
        }());
        QCOMPARE(int(order.size()), waiters);
        for (int id = 0; id < waiters; ++id)
            QCOMPARE(order[id], id);
        QCOMPARE(room.overlaps.load(), 0);
    }

    void waitersOnManyThreadsNeverOverlap()
    {
        constexpr int poolWaiters = 16;
        constexpr int uiWaiters = 16;
        constexpr int rounds = 50;
        AsyncGate gate;
        Room room;
        constexpr int total = poolWaiters + uiWaiters;
        std::atomic<int> finished = 0;
        QEventLoop loop;
        auto work = [&]() -> QCoro::Task<> {
            for (int round = 0; round < rounds; ++round) {
                auto guard = co_await gate.lock();
                room.enter();
                // A plain increment, so two holders at once could lose an update and the final
                // total would fall short.
                ++room.unguarded;
                // Odd rounds keep the slot across a suspension, even rounds release it without
                // one, so both ways of handing over are mixed.
                if (round % 2)
                    co_await runOnPool([] {});
                room.leave();
            }
            // The atomic increment gives the value total to exactly one coroutine, which then ends
            // the loop through the UI thread.
            if (++finished == total)
                runOnUi([&loop] { loop.quit(); });
        };
        // Started inside pool threads, so these coroutines first reach the gate there, while the
        // next loop starts its own on the test's thread.
        for (int n = 0; n < poolWaiters; ++n)
            QThreadPool::globalInstance()->start([&] { fireAndForget(work, QStringLiteral("pool waiter")); });
        for (int n = 0; n < uiWaiters; ++n)
            fireAndForget(work, QStringLiteral("ui waiter"));
        // If a waiter is stuck, this ends the loop after 20 seconds and the comparison of finished
        // fails, where the test would otherwise hang.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(finished.load(), total);
        QCOMPARE(room.overlaps.load(), 0);
        // 32 waiters with 50 rounds each give 1600 increments.
        QCOMPARE(room.unguarded, (long long)total * rounds);
    }

    void waiterResumesOnItsOwnLoopThread()
    {
        AsyncGate gate;
        QThread loopThread;
        // An object living in the loop thread, so that invokeMethod queues the call there and the
        // coroutine starts on that thread. It is deleted when the thread finishes.
        auto* anchor = new QObject;
        anchor->moveToThread(&loopThread);
        connect(&loopThread, &QThread::finished, anchor, &QObject::deleteLater);
        loopThread.start();
        auto held = QCoro::waitFor(gate.lock());
        std::atomic<bool> waiting = false;
        std::atomic<QThread*> resumedOn = nullptr;
        QMetaObject::invokeMethod(anchor, [&] {
            fireAndForget(
                [&]() -> QCoro::Task<> {
                    waiting = true;
                    auto guard = co_await gate.lock();
                    resumedOn = QThread::currentThread();
                },
                QStringLiteral("loop waiter"));
        });
        QTRY_VERIFY(waiting.load());
        held.release();
        QTRY_VERIFY(resumedOn.load() != nullptr);
        // The slot is released on the test's thread, yet the waiter must continue on the thread
        // where it began to wait.
        QCOMPARE(resumedOn.load(), &loopThread);
        // The thread must be over before the locals that its coroutine refers to are destroyed.
        loopThread.quit();
        loopThread.wait();
    }

    void wakeUpOnAThreadWithoutLoopWaitsForTheStartingCall()
    {
        // A child woken while its parent has not yet awaited it must not run on before the
        // parent is registered: the wake-up waits until fireAndForget has returned.
        AsyncGate gate;
        auto held = QCoro::waitFor(gate.lock());
        std::thread::id starter;
        // Starts as true so that the test also fails if the parent never gets far enough to store
        // the real answer.
        std::atomic<bool> childRanEarly = true;
        std::thread::id childResumedOn;
        std::atomic<bool> done = false;
        bool childResumed = false;
        auto child = [&]() -> QCoro::Task<> {
            auto guard = co_await gate.lock();
            childResumed = true;
            childResumedOn = std::this_thread::get_id();
        };
        // A plain std::thread runs no Qt event loop, so the wake-up can't be delivered as an event
        // there.
        std::thread worker([&] {
            starter = std::this_thread::get_id();
            fireAndForget(
                [&]() -> QCoro::Task<> {
                    // The child starts here and stops at the held gate, before the parent awaits
                    // it.
                    auto pending = child();
                    // Joining makes sure the release is complete before the next line looks at
                    // whether the child has run.
                    std::thread([&] { held.release(); }).join();
                    childRanEarly = childResumed;
                    co_await pending;
                    done = true;
                },
                QStringLiteral("parent"));
        });
        // After the join, the worker's plain variables can be read without a race. done must
        // already be true, so the whole chain finished before the worker ended.
        worker.join();
        QVERIFY(done.load());
        QVERIFY(!childRanEarly.load());
        QVERIFY(childResumedOn == starter);
    }

    void guardReleasesOnceAndMoves()
    {
        AsyncGate gate;
        auto guard = QCoro::waitFor(gate.lock());
        QVERIFY(guard.ownsSlot());
        AsyncGate::Guard moved = std::move(guard);
        QVERIFY(!guard.ownsSlot());
        moved.release();
        // A second release must have no effect, and the guard that was moved from no longer owns
        // anything to release.
        moved.release();
        auto again = QCoro::waitFor(gate.lock());
        QVERIFY(again.ownsSlot());
        bool entered = false;
        fireAndForget(
            [&]() -> QCoro::Task<> {
                auto inner = co_await gate.lock();
                entered = true;
            },
            QStringLiteral("second"));
        // Gives a wrongly admitted coroutine time to run before the check.
        QTest::qWait(10);
        QVERIFY(!entered);
        // Assigning an empty guard releases the slot that the old one held.
        again = AsyncGate::Guard();
        QTRY_VERIFY(entered);
    }

    void cancelledWaiterLeavesTheQueueAndTheOthersKeepTheirOrder()
    {
        constexpr int waiters = 6;
        AsyncGate gate;
        auto held = QCoro::waitFor(gate.lock());
        std::vector<CancellationSource> sources(waiters);
        std::vector<int> order;
        // Filled to full size up front, because each waiter keeps a reference to its element and a
        // growing vector would move them.
        std::vector<Ending> endings(waiters, Ending::Waiting);
        std::vector<QCoro::Task<>> tasks;
        for (int id = 0; id < waiters; ++id)
            tasks.push_back(queueUpCancellable(gate, sources[id].get_token(), order, endings[id], id));
        // The stops come from another thread, while the waiters began on this one.
        std::thread([&] {
            sources[1].request_stop();
            sources[4].request_stop();
        }).join();
        // Out of the queue at once, while the slot is still held.
        QTRY_VERIFY(endings[1] == Ending::Canceled && endings[4] == Ending::Canceled);
        QVERIFY(order.empty());
        held.release();
        // Six waiters less the two cancelled leaves four, and ids 0, 2, 3 and 5 keep their
        // relative order.
        QTRY_COMPARE(int(order.size()), waiters - 2);
        QCOMPARE(order, std::vector<int>({0, 2, 3, 5}));
        // A cancel after the slot was handed over changes nothing.
        sources[0].request_stop();
        QCOMPARE(endings[0], Ending::Entered);
    }

    void alreadyCancelledTokenNeverQueues_data()
    {
        QTest::addColumn<bool>("gateHeld");
        QTest::newRow("gate free") << false;
        QTest::newRow("gate held") << true;
    }

    void alreadyCancelledTokenNeverQueues()
    {
        QFETCH(bool, gateHeld);
        AsyncGate gate;
        // Stays empty in the row with a free gate, where the later release() then does nothing.
        AsyncGate::Guard held;
        if (gateHeld)
            held = QCoro::waitFor(gate.lock());
        CancellationSource source;
        source.request_stop();
        std::vector<int> order;
        Ending ending = Ending::Waiting;
        // In the row with a held gate this returns only because the token is checked: the slot is
        // released afterwards, so a queued waiter would block here for good.
        QCoro::waitFor(queueUpCancellable(gate, source.get_token(), order, ending, 1));
        QCOMPARE(ending, Ending::Canceled);
        held.release();
        // The slot is free: nobody took it on the cancelled waiter's behalf.
        Ending next = Ending::Waiting;
        // A default token can't be cancelled, so this waiter enters as soon as the slot is free.
        QCoro::waitFor(queueUpCancellable(gate, {}, order, next, 2));
        QCOMPARE(next, Ending::Entered);
        QCOMPARE(order, std::vector<int>({2}));
    }

    void releasesRacingCancelsNeverLoseTheSlot()
    {
        constexpr int workers = 12;
        constexpr int rounds = 60;
        AsyncGate gate;
        Room room;
        std::atomic<int> entered = 0;
        std::atomic<int> canceled = 0;
        std::atomic<int> finished = 0;
        auto work = [&](int seed) -> QCoro::Task<> {
            // Seeding with the worker's number makes the choice of rounds to cancel repeatable;
            // only the thread timing varies.
            std::minstd_rand random(seed);
            for (int round = 0; round < rounds; ++round) {
                // Shared with the pool task, which may run only after this round has ended and
                // dropped its own reference.
                auto source = std::make_shared<CancellationSource>();
                if (random() % 2) {
                    // Cancelled from another thread at about the time a release hands the slot on.
                    QThreadPool::globalInstance()->start([source] { source->request_stop(); });
                }
                try {
                    auto guard = co_await gate.lock(source->get_token());
                    room.enter();
                    ++room.unguarded;
                    if (round % 3 == 0)
                        co_await runOnPool([] {}); // let a queue form behind the holder
                    room.leave();
                    // Each round ends in exactly one of the two counters, whichever of grant and
                    // cancel comes first.
                    ++entered;
                } catch (const OperationCanceled&) {
                    ++canceled;
                }
            }
            ++finished;
        };
        for (int n = 0; n < workers; ++n)
            QThreadPool::globalInstance()->start(
                [&, n] { fireAndForget([&, n] { return work(n); }, QStringLiteral("racing waiter")); });
        QTRY_COMPARE_WITH_TIMEOUT(finished.load(), workers, 20000);
        // 12 workers with 60 rounds each make 720 outcomes, however they split between entered and
        // canceled.
        QCOMPARE(entered.load() + canceled.load(), workers * rounds);
        QCOMPARE(room.overlaps.load(), 0);
        // Only rounds that got the slot touch the plain counter, so it must match the number
        // entered.
        QCOMPARE(room.unguarded, (long long)entered.load());
        // Were a slot lost, this would never get in.
        bool free = false;
        fireAndForget(
            [&]() -> QCoro::Task<> {
                auto guard = co_await gate.lock();
                free = true;
            },
            QStringLiteral("last"));
        QTRY_VERIFY(free);
    }
};

CORVANE_TEST_MAIN(TestAsyncGate)
#include "tst_AsyncGate.moc"
