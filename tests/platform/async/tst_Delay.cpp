/*
 * Runs delay() on the UI thread, on a thread with its own event loop and on pool threads, and
 * checks when the wait ends, where the coroutine goes on and how a cancel cuts it short. start()
 * launches timedDelay() on the chosen thread, and the coroutine writes what it saw into an Outcome
 * that the test polls. The Outcome is only borrowed, so it must stay alive until done is set. The
 * loop thread is shared by the whole class, from initTestCase() to cleanupTestCase().
 */
#include "platform/async/DelayAwaitable.h"
#include "platform/async/FireAndForget.h"
#include "tests/helpers/TestMain.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

using namespace Corvane::Platform;
using namespace std::chrono_literals;

namespace {

enum class Awaiter { Ui, LoopThread, Pool };

// The fields are atomic because the coroutine may write them on another thread while the test
// thread polls them.
struct Outcome {
    std::atomic<bool> done = false;
    std::atomic<bool> canceled = false;
    std::atomic<qint64> elapsedMs = 0;
    std::atomic<QThread*> startedOn = nullptr;
    std::atomic<QThread*> resumedOn = nullptr;
};

QCoro::Task<> timedDelay(std::chrono::milliseconds duration, CancellationToken token, Outcome& outcome)
{
    outcome.startedOn = QThread::currentThread();
    QElapsedTimer clock;
    clock.start();
    try {
        co_await delay(duration, std::move(token));
    } catch (const OperationCanceled&) {
        outcome.canceled = true;
    }
    // Taken after the catch, so a cancelled wait records its time and thread as well.
    outcome.elapsedMs = clock.elapsed();
    outcome.resumedOn = QThread::currentThread();
    // Must stay the last store: a test that sees done reads the other fields at once and may then
    // destroy the Outcome.
    outcome.done = true;
}

} // namespace

Q_DECLARE_METATYPE(Awaiter)

class TestDelay : public QObject {
    Q_OBJECT

    QThread m_loopThread;
    QObject* m_loopAnchor = nullptr;

    void start(Awaiter awaiter, std::chrono::milliseconds duration, CancellationToken token, Outcome& outcome)
    {
        // Duration and token are copied because begin may run after start() has returned; outcome
        // stays a reference into the test.
        auto begin = [duration, token, &outcome] {
            fireAndForget([=, &outcome] { return timedDelay(duration, token, outcome); }, QStringLiteral("delay"));
        };
        switch (awaiter) {
        case Awaiter::Ui: begin(); break;
        // The anchor lives in the loop thread, so Qt queues the call and begin runs there, not in
        // the caller.
        case Awaiter::LoopThread: QMetaObject::invokeMethod(m_loopAnchor, begin); break;
        case Awaiter::Pool: QThreadPool::globalInstance()->start(begin); break;
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_loopAnchor = new QObject;
        // From here on the anchor serves only to direct calls into the loop thread. It has no
        // parent, which moveToThread() requires.
        m_loopAnchor->moveToThread(&m_loopThread);
        connect(&m_loopThread, &QThread::finished, m_loopAnchor, &QObject::deleteLater);
        m_loopThread.start();
    }

    void cleanupTestCase()
    {
        // The thread must have ended before the QThread member is destroyed, so quit() is followed
        // by wait().
        m_loopThread.quit();
        m_loopThread.wait();
    }

    void goesOnAfterTheDurationWhereItWaited_data()
    {
        QTest::addColumn<Awaiter>("awaiter");
        QTest::newRow("ui thread") << Awaiter::Ui;
        QTest::newRow("thread with an event loop") << Awaiter::LoopThread;
        QTest::newRow("pool thread") << Awaiter::Pool;
    }

    void goesOnAfterTheDurationWhereItWaited()
    {
        QFETCH(Awaiter, awaiter);
        Outcome outcome;
        start(awaiter, 60ms, {}, outcome);
        QTRY_VERIFY(outcome.done.load());
        QVERIFY(!outcome.canceled.load());
        // One millisecond of slack below the 60 asked for: 59 passes, 58 fails.
        QVERIFY2(outcome.elapsedMs.load() >= 59, qPrintable(QString::number(outcome.elapsedMs.load())));
        // A wait begun on the pool may end on a different pool thread, so the test only rules out
        // the UI thread. The other two rows must come back to the very thread they started on.
        if (awaiter == Awaiter::Pool)
            QVERIFY(outcome.resumedOn.load() != QThread::currentThread());
        else
            QCOMPARE(outcome.resumedOn.load(), outcome.startedOn.load());
    }

    void cancelEndsTheWaitAtOnce_data()
    {
        QTest::addColumn<Awaiter>("awaiter");
        QTest::addColumn<bool>("cancelFirst");
        QTest::newRow("ui thread, cancelled while waiting") << Awaiter::Ui << false;
        QTest::newRow("pool thread, cancelled while waiting") << Awaiter::Pool << false;
        QTest::newRow("ui thread, cancelled before") << Awaiter::Ui << true;
    }

    void cancelEndsTheWaitAtOnce()
    {
        QFETCH(Awaiter, awaiter);
        QFETCH(bool, cancelFirst);
        CancellationSource source;
        if (cancelFirst)
            source.request_stop();
        Outcome outcome;
        // Far longer than the test may run: only the cancel can end it.
        start(awaiter, 1h, source.get_token(), outcome);
        // startedOn is set just before the await, so the cancel below lands either right before
        // the wait or during it; both have to end in OperationCanceled.
        QTRY_VERIFY(outcome.startedOn.load() != nullptr);
        // The cancel comes from a thread of its own, so going on in the UI thread shows that the
        // coroutine did not simply run on inside request_stop().
        std::thread([&] { source.request_stop(); }).join();
        QTRY_VERIFY(outcome.done.load());
        QVERIFY(outcome.canceled.load());
        if (awaiter == Awaiter::Ui)
            QCOMPARE(outcome.resumedOn.load(), QThread::currentThread());
    }

    void delaysEndInTheOrderTheyFallDue()
    {
        std::vector<int> order;
        std::vector<QCoro::Task<>> waits;
        // Started as 100, 20, 80, 40 and 60 ms, so the order of starting differs from the order of
        // falling due.
        for (int n : {5, 1, 4, 2, 3}) {
            // The lambda is a temporary that is gone before the wait ends. Both values are
            // therefore parameters, which the coroutine frame keeps, and not captures.
            waits.push_back([](int n, std::vector<int>& order) -> QCoro::Task<> {
                co_await delay(std::chrono::milliseconds(20 * n));
                order.push_back(n);
            }(n, order));
        }
        QTRY_COMPARE(order.size(), size_t(5));
        QCOMPARE(order, std::vector<int>({1, 2, 3, 4, 5}));
    }

    void firingRacingCancelEndsEachWaitOnce()
    {
        constexpr int count = 300;
        std::vector<std::unique_ptr<CancellationSource>> sources;
        // Held by pointer because atomics cannot be moved; each Outcome also keeps its address
        // while the vector grows.
        std::vector<std::unique_ptr<Outcome>> outcomes;
        for (int n = 0; n < count; ++n) {
            sources.push_back(std::make_unique<CancellationSource>());
            outcomes.push_back(std::make_unique<Outcome>());
            // Durations cycle through 0, 1 and 2 ms and the awaiter alternates, so six steps cover
            // each pairing: n = 4 waits 1 ms on the UI thread, n = 5 waits 2 ms on the pool.
            start(n % 2 ? Awaiter::Pool : Awaiter::Ui, std::chrono::milliseconds(n % 3), sources[n]->get_token(),
                  *outcomes[n]);
        }
        std::thread([&] {
            for (auto& source : sources)
                source->request_stop();
        }).join();
        // Either ending is right in a race, so only done is checked, not canceled.
        QTRY_VERIFY(std::all_of(outcomes.begin(), outcomes.end(), [](const auto& o) { return o->done.load(); }));
    }
};

CORVANE_TEST_MAIN(TestDelay)
#include "tst_Delay.moc"
