#include "platform/async/AsyncGate.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOnPool.h"
#include "platform/async/RunOnUi.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <thread>
#include <vector>

using namespace Corvane::Platform;

namespace {

// Counts who is inside the gate; the plain counter is guarded only by the gate itself.
struct Room {
    std::atomic<int> inside = 0;
    std::atomic<int> overlaps = 0;
    long long unguarded = 0;

    void enter()
    {
        if (++inside != 1)
            ++overlaps;
    }
    void leave() { --inside; }
};

QCoro::Task<> queueUp(AsyncGate& gate, Room& room, std::vector<int>& order, int id)
{
    auto guard = co_await gate.lock();
    room.enter();
    order.push_back(id);
    co_await runOnPool([] {}); // hold the slot across a real suspension
    room.leave();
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
        auto first = QCoro::waitFor(gate.lock());
        for (int id = 0; id < waiters; ++id)
            tasks.push_back(queueUp(gate, room, order, id));
        QVERIFY(order.empty());
        first.release();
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
                ++room.unguarded;
                if (round % 2)
                    co_await runOnPool([] {});
                room.leave();
            }
            if (++finished == total)
                runOnUi([&loop] { loop.quit(); });
        };
        for (int n = 0; n < poolWaiters; ++n)
            QThreadPool::globalInstance()->start([&] { fireAndForget(work, QStringLiteral("pool waiter")); });
        for (int n = 0; n < uiWaiters; ++n)
            fireAndForget(work, QStringLiteral("ui waiter"));
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        QCOMPARE(finished.load(), total);
        QCOMPARE(room.overlaps.load(), 0);
        QCOMPARE(room.unguarded, (long long)total * rounds);
    }

    void waiterResumesOnItsOwnLoopThread()
    {
        AsyncGate gate;
        QThread loopThread;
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
        QCOMPARE(resumedOn.load(), &loopThread);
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
        std::atomic<bool> childRanEarly = true;
        std::thread::id childResumedOn;
        std::atomic<bool> done = false;
        bool childResumed = false;
        auto child = [&]() -> QCoro::Task<> {
            auto guard = co_await gate.lock();
            childResumed = true;
            childResumedOn = std::this_thread::get_id();
        };
        std::thread worker([&] {
            starter = std::this_thread::get_id();
            fireAndForget(
                [&]() -> QCoro::Task<> {
                    auto pending = child();
                    std::thread([&] { held.release(); }).join();
                    childRanEarly = childResumed;
                    co_await pending;
                    done = true;
                },
                QStringLiteral("parent"));
        });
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
        QTest::qWait(10);
        QVERIFY(!entered);
        again = AsyncGate::Guard();
        QTRY_VERIFY(entered);
    }
};

QTEST_GUILESS_MAIN(TestAsyncGate)
#include "tst_AsyncGate.moc"
