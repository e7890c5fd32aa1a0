#include "platform/core/Event.h"

#include <QSemaphore>
#include <QTest>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

using Corvane::Platform::Event;

class TestEvent : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void raisesInOrderAndRemovesByToken()
    {
        Event<int, QString> event;
        QStringList calls;
        QVERIFY(!event.hasHandlers());
        const auto first = event.add([&](int n, const QString& s) { calls << QStringLiteral("a%1%2").arg(n).arg(s); });
        const auto second = event.add([&](int n, const QString& s) { calls << QStringLiteral("b%1%2").arg(n).arg(s); });
        event.add([&](int n, const QString&) { calls << QStringLiteral("c%1").arg(n); });
        QVERIFY(event.hasHandlers());
        QVERIFY(first != second);

        event.raise(1, QStringLiteral("x"));
        QCOMPARE(calls, QStringList({"a1x", "b1x", "c1"}));

        QVERIFY(event.remove(second));
        QVERIFY(!event.remove(second));
        QVERIFY(!event.remove(0));
        calls.clear();
        event.raise(2, QString());
        QCOMPARE(calls, QStringList({"a2", "c2"}));

        event.clear();
        QVERIFY(!event.hasHandlers());
        QVERIFY(!event.remove(first));
        calls.clear();
        event.raise(3, QString());
        QVERIFY(calls.isEmpty());
    }

    void emptyHandlerIsNotStored()
    {
        Event<> event;
        QCOMPARE(event.add(nullptr), 0ull);
        QVERIFY(!event.hasHandlers());
        int calls = 0;
        event.add([&] { ++calls; });
        event.raise();
        QCOMPARE(calls, 1);
    }

    void changesDuringRaiseApplyToTheNextRaise()
    {
        Event<> event;
        QStringList calls;
        Event<>::Token removed = 0;
        event.add([&] {
            calls << "first";
            event.remove(removed);
            event.add([&] { calls << "added"; });
        });
        removed = event.add([&] { calls << "removed"; });

        event.raise();
        QCOMPARE(calls, QStringList({"first", "removed"}));
        calls.clear();
        event.raise();
        QCOMPARE(calls, QStringList({"first", "added"}));
    }

    void raiseInProgressKeepsItsSnapshotAcrossThreads()
    {
        Event<> event;
        QSemaphore inFirst;
        QSemaphore removedElsewhere;
        std::atomic<int> secondCalls = 0;
        event.add([&] {
            inFirst.release();
            removedElsewhere.acquire();
        });
        const auto second = event.add([&] { ++secondCalls; });

        std::thread raiser([&] { event.raise(); });
        inFirst.acquire();
        QVERIFY(event.remove(second));
        removedElsewhere.release();
        raiser.join();
        QCOMPARE(secondCalls.load(), 1);

        removedElsewhere.release();
        event.raise();
        QCOMPARE(secondCalls.load(), 1);
    }

    void eightThreadsSubscribeRaiseAndUnsubscribe()
    {
        constexpr int threadCount = 8;
        constexpr int rounds = 2000;
        Event<int> event;
        std::atomic<int> failures = 0;
        std::atomic<long long> foreignCalls = 0;
        std::latch startTogether(threadCount);
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([&] {
                startTogether.arrive_and_wait();
                const auto self = std::this_thread::get_id();
                int ownCalls = 0;
                for (int round = 0; round < rounds; ++round) {
                    const auto token = event.add([&, self](int) {
                        if (std::this_thread::get_id() == self)
                            ++ownCalls;
                        else
                            ++foreignCalls;
                    });
                    const int before = ownCalls;
                    event.raise(round);
                    if (ownCalls != before + 1)
                        ++failures;
                    if (!event.remove(token))
                        ++failures;
                    event.raise(round);
                    if (ownCalls != before + 1)
                        ++failures;
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
        QCOMPARE(failures.load(), 0);
        QVERIFY(!event.hasHandlers());
    }
};

QTEST_GUILESS_MAIN(TestEvent)
#include "tst_Event.moc"
