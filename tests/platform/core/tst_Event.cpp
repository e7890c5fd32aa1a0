/*
 * Pins down the rules of Event and EventSubscription: the order of calls, removal by token, and
 * what happens when handlers change during a raise. A raise works on the handlers present when it
 * began, so additions and removals take effect from the next one. Other tests cover ownership,
 * where dropping one handler destroys captures that remove another handler of the same event. The
 * threaded tests use semaphores and latches to force an overlap instead of hoping for it.
 */
#include "platform/core/Event.h"
#include "tests/helpers/TestMain.h"

#include <QSemaphore>
#include <QTest>

#include <atomic>
#include <latch>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using Corvane::Platform::Event;
using Corvane::Platform::EventSubscription;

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
        // The token is dropped, so this handler stays until clear() is called.
        event.add([&](int n, const QString&) { calls << QStringLiteral("c%1").arg(n); });
        QVERIFY(event.hasHandlers());
        QVERIFY(first != second);

        event.raise(1, QStringLiteral("x"));
        QCOMPARE(calls, QStringList({"a1x", "b1x", "c1"}));

        QVERIFY(event.remove(second));
        QVERIFY(!event.remove(second));
        // 0 is what add() returns for an empty handler, so it stands for no handler and removes
        // nothing.
        QVERIFY(!event.remove(0));
        calls.clear();
        event.raise(2, QString());
        QCOMPARE(calls, QStringList({"a2", "c2"}));

        event.clear();
        QVERIFY(!event.hasHandlers());
        // A token from before clear() is spent, just like one that was removed.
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
        // Captured by reference, because the first handler needs a token that is assigned after
        // that handler was added.
        Event<>::Token removed = 0;
        event.add([&] {
            calls << "first";
            event.remove(removed);
            event.add([&] { calls << "added"; });
        });
        removed = event.add([&] { calls << "removed"; });

        event.raise();
        // The second handler was removed and a third one added while the raise ran, yet the raise
        // still calls the two it began with. The next raise shows both changes.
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
        // Holds the raise open in its first handler: inFirst tells the test that the raise is
        // running, and removedElsewhere lets it go on once the second handler has been removed.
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
        // The second handler was removed before its turn and is still called once, because the
        // running raise had already picked it up.
        QCOMPARE(secondCalls.load(), 1);

        // The next raise runs the first handler on this very thread, so its permit has to be there
        // beforehand or acquire() would block for good.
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
        // Holds the threads back until all eight are ready, so that their rounds overlap.
        std::latch startTogether(threadCount);
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t) {
            threads.emplace_back([&] {
                startTogether.arrive_and_wait();
                const auto self = std::this_thread::get_id();
                int ownCalls = 0;
                for (int round = 0; round < rounds; ++round) {
                    // self is copied because another thread's raise may still call this handler
                    // after its own thread has ended. ownCalls needs no atomic: it is touched only
                    // when the caller is the owning thread.
                    const auto token = event.add([&, self](int) {
                        if (std::this_thread::get_id() == self)
                            ++ownCalls;
                        else
                            ++foreignCalls;
                    });
                    const int before = ownCalls;
                    event.raise(round);
                    // Whatever the other threads do, a thread's own raise must reach its own
                    // handler exactly once.
                    if (ownCalls != before + 1)
                        ++failures;
                    if (!event.remove(token))
                        ++failures;
                    event.raise(round);
                    // After the removal the count must stay where it was, at before + 1.
                    // foreignCalls depends on timing and is not checked.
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

    void subscriptionRemovesItsHandlerWhenItEnds_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QList<int>>("seen");
        // The raises carry 1, 3 and 4, and the "moved away" row adds 2. A subscription destroyed
        // at the end of the scope therefore sees 1 and 3 but not 4.
        QTest::newRow("destroyed") << "destroyed" << QList<int>({1, 3});
        QTest::newRow("reset twice") << "reset" << QList<int>({1});
        QTest::newRow("moved over") << "moved over" << QList<int>({1, 103});
        QTest::newRow("moved away, then destroyed") << "moved away" << QList<int>({1, 2});
    }

    void subscriptionRemovesItsHandlerWhenItEnds()
    {
        QFETCH(QString, ending);
        QFETCH(QList<int>, seen);
        Event<int> event;
        QList<int> kept;
        QList<int> ended;
        // A handler without a subscription, to show that the event still delivers after the
        // subscription has ended.
        const auto plain = event.add([&](int n) { kept << n; });
        {
            auto subscription = event.subscribe([&](int n) { ended << n; });
            QVERIFY(subscription.isLinked());
            event.raise(1);
            if (ending == QLatin1String("reset")) {
                subscription.reset();
                // The second call finds nothing linked and has no effect.
                subscription.reset();
                QVERIFY(!subscription.isLinked());
            } else if (ending == QLatin1String("moved over")) {
                // The assignment ends the old handler before the new one counts: raise(3) gives
                // 103 alone, and a plain 3 would mean that the old handler was still there.
                subscription = event.subscribe([&](int n) { ended << 100 + n; });
            } else if (ending == QLatin1String("moved away")) {
                // The handler follows the subscription into holder, so it sees 2 and ends with
                // holder before raise(3).
                std::optional<EventSubscription> holder(std::move(subscription));
                QVERIFY(!subscription.isLinked());
                event.raise(2);
                holder.reset();
            }
            event.raise(3);
        }
        event.raise(4);
        QCOMPARE(ended, seen);
        QCOMPARE(kept.last(), 4);
        QVERIFY(event.remove(plain));
        QVERIFY(!event.hasHandlers());
    }

    void subscriptionOutlivesItsEvent()
    {
        int calls = 0;
        // Declared outside the inner scope so that it is still there after the event has been
        // destroyed.
        EventSubscription survivor;
        {
            Event<> event;
            survivor = event.subscribe([&] { ++calls; });
            event.raise();
        }
        QCOMPARE(calls, 1);
        // isLinked() does not notice the event's end; the reset that follows has to cope with an
        // event that no longer exists.
        QVERIFY(survivor.isLinked());
        survivor.reset();
        QVERIFY(!survivor.isLinked());
    }

    void handlerOwningSubscriptionsOfItsOwnEventIsReleasedUnlocked()
    {
        // A watcher's handler holds the watcher, which holds further subscriptions of the same
        // event: removing it must not re-enter the event's locks.
        auto event = std::make_unique<Event<>>();
        auto inner = std::make_shared<EventSubscription>(event->subscribe([] {}));
        int calls = 0;
        auto outer = event->subscribe([&calls, inner] { ++calls; });
        // The handler now holds the last reference, so resetting outer destroys the inner
        // subscription in the middle of the removal.
        inner.reset();
        event->raise();
        outer.reset();
        // No handler is left, so the nested removal went through as well as the outer one.
        QVERIFY(!event->hasHandlers());

        auto last = std::make_shared<EventSubscription>(event->subscribe([] {}));
        event->add([last] {});
        last.reset();
        event.reset(); // releases the handler that owns the last subscription
    }

    void handlerWhoseCapturesRemoveByTokenIsReleasedUnlocked()
    {
        // An object that takes its own handler off in its destructor, owned by another handler:
        // dropping that handler must not re-enter the event's locks.
        struct Watcher {
            Event<>& event;
            Event<>::Token token = 0;
            ~Watcher() { event.remove(token); }
        };
        Event<> event;
        // The temporary Watcher is destroyed at once and calls remove() with token 0, which
        // removes nothing. The real token is set on the shared copy afterwards.
        auto watcher = std::make_shared<Watcher>(Watcher{event});
        watcher->token = event.add([] {});
        const auto owner = event.add([watcher] {});
        watcher.reset();
        // Removing owner destroys the captured watcher, whose destructor calls remove() on the
        // same event before this call has returned.
        QVERIFY(event.remove(owner));
        QVERIFY(!event.hasHandlers());

        auto again = std::make_shared<Watcher>(Watcher{event});
        again->token = event.add([] {});
        event.add([again] {});
        again.reset();
        // The same nesting by way of clear(), which drops both handlers while one of them owns the
        // remover of the other.
        event.clear();
        QVERIFY(!event.hasHandlers());
    }

    void handlerResetsItsOwnSubscriptionDuringRaise()
    {
        Event<> event;
        int calls = 0;
        EventSubscription self;
        // self is captured by reference, as it receives the subscription only after the handler
        // has been made. The handler ends its own subscription while it runs and must stay intact
        // until it returns.
        self = event.subscribe([&] {
            ++calls;
            self.reset();
        });
        event.raise();
        event.raise();
        QCOMPARE(calls, 1);
    }

    void subscriptionsEndWhileTheEventDiesOnAnotherThread()
    {
        constexpr int rounds = 300;
        constexpr int perRound = 8;
        for (int round = 0; round < rounds; ++round) {
            auto event = std::make_unique<Event<int>>();
            std::vector<EventSubscription> subscriptions;
            std::atomic<int> calls = 0;
            for (int n = 0; n < perRound; ++n)
                subscriptions.push_back(event->subscribe([&calls](int) { ++calls; }));
            // Lets both threads go together, so that the resets run against the raise and the
            // destruction of the event.
            std::latch go(2);
            std::thread resetter([&] {
                go.arrive_and_wait();
                for (auto& subscription : subscriptions)
                    subscription.reset();
            });
            go.arrive_and_wait();
            event->raise(round);
            event.reset();
            // The other thread uses subscriptions, so it has to end before they go out of scope at
            // the end of the round.
            resetter.join();
            // One raise calls each handler at most once, giving 8 at the most; fewer when some
            // subscriptions were reset first.
            QVERIFY(calls.load() <= perRound);
        }
    }
};

CORVANE_TEST_MAIN(TestEvent)
#include "tst_Event.moc"
