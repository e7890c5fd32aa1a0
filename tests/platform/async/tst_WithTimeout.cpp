/*
 * Checks withTimeout() from both sides: a task that ends within its limit hands on its value or
 * exception, and one that does not is given up by a time-out or a cancel. A test calls start(),
 * which launches awaitWithLimit() on the calling thread or on the global pool; that coroutine
 * awaits the wrapped task and turns the way it ended into an Outcome. The test thread polls
 * Outcome::ending with QTRY_VERIFY, which keeps the event loop turning meanwhile. value is written
 * before ending, so a test reads it once ending has left None.
 */
#include "platform/async/DelayAwaitable.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOnPool.h"
#include "platform/async/TimeoutAwaitable.h"

#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace Corvane::Platform;
using namespace std::chrono_literals;
using Corvane::Tests::DiagnosticCapture;

namespace {

// innerWork() has no case for Void; the test picks innerVoid() for it instead.
enum class Inner { Value, Throws, AlreadyDone, Void };
enum class Ending { None, Value, Failed, TimedOut, Canceled };

// The fields are atomic because a pool thread may write them while the test thread polls.
struct Outcome {
    std::atomic<Ending> ending = Ending::None;
    std::atomic<int> value = 0;
    std::atomic<QThread*> startedOn = nullptr;
    std::atomic<QThread*> resumedOn = nullptr;
};

QCoro::Task<int> innerWork(Inner inner)
{
    // QCoro tasks start eagerly, so without this wait the coroutine has already finished when
    // withTimeout() receives it.
    if (inner != Inner::AlreadyDone)
        co_await delay(10ms);
    if (inner == Inner::Throws)
        throw std::runtime_error("inner broke");
    co_return 7;
}

QCoro::Task<> innerVoid() { co_await delay(10ms); }

// Work that outlives its time-out: held on the pool until `release` is let go, then it fails.
QCoro::Task<int> stuckWork(std::shared_ptr<QSemaphore> release, std::shared_ptr<std::atomic<bool>> ended)
{
    // The captured copy of release counts towards use_count(), which lets the test see when this
    // coroutine and its job are gone.
    const auto job = [release] { release->acquire(); };
    co_await runOnPool(job);
    *ended = true;
    throw std::runtime_error("failed after the time-out");
}

template <typename MakeTask>
QCoro::Task<> awaitWithLimit(MakeTask make, std::chrono::milliseconds limit, CancellationToken token, Outcome& outcome)
{
    outcome.startedOn = QThread::currentThread();
    try {
        using Result = decltype(make().isReady(), make());
        // decltype does not run its operand, so Result is found without starting a task; make()
        // runs once, in the branch taken.
        if constexpr (std::is_same_v<Result, QCoro::Task<>>) {
            co_await withTimeout(make(), limit, std::move(token));
            // A void task has no value to compare; -1 differs from the initial 0 and shows that
            // the await returned normally.
            outcome.value = -1;
        } else {
            outcome.value = co_await withTimeout(make(), limit, std::move(token));
        }
        outcome.ending = Ending::Value;
    } catch (const OperationTimedOut&) {
        // Clauses are tried in order, so the two specific types stand ahead of std::runtime_error
        // and would win even if they derived from it. An exception of another type leaves ending
        // at None, and the polling in the test then runs out.
        outcome.ending = Ending::TimedOut;
    } catch (const OperationCanceled&) {
        outcome.ending = Ending::Canceled;
    } catch (const std::runtime_error&) {
        outcome.ending = Ending::Failed;
    }
    outcome.resumedOn = QThread::currentThread();
}

template <typename MakeTask>
void start(bool onPool, MakeTask make, std::chrono::milliseconds limit, CancellationToken token, Outcome& outcome)
{
    // make, limit and token are copied at each step because start() can return before a pool
    // thread runs this; outcome stays a reference so that the caller sees the result.
    auto begin = [=, &outcome] {
        fireAndForget([=, &outcome] { return awaitWithLimit(make, limit, token, outcome); }, QStringLiteral("limited"));
    };
    if (onPool)
        QThreadPool::globalInstance()->start(begin);
    else
        begin();
}

} // namespace

// addColumn() and QFETCH need the enums as metatypes, and the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Inner)
Q_DECLARE_METATYPE(Ending)

class TestWithTimeout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void taskEndingInTimeGivesItsOutcome_data()
    {
        QTest::addColumn<Inner>("inner");
        QTest::addColumn<bool>("onPool");
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<int>("value");
        for (const bool onPool : {false, true}) {
            const char* where = onPool ? "pool thread" : "ui thread";
            QTest::addRow("value, %s", where) << Inner::Value << onPool << Ending::Value << 7;
            // The throw skips the assignment to value, which keeps its initial 0.
            QTest::addRow("exception, %s", where) << Inner::Throws << onPool << Ending::Failed << 0;
            QTest::addRow("already done, %s", where) << Inner::AlreadyDone << onPool << Ending::Value << 7;
            QTest::addRow("void, %s", where) << Inner::Void << onPool << Ending::Value << -1;
        }
    }

    void taskEndingInTimeGivesItsOutcome()
    {
        QFETCH(Inner, inner);
        QFETCH(bool, onPool);
        QFETCH(Ending, ending);
        QFETCH(int, value);
        Outcome outcome;
        // The limit of 10 s is far above the 10 ms of the inner work, so the timer plays no part
        // in these rows.
        if (inner == Inner::Void)
            start(
                onPool, [] { return innerVoid(); }, 10s, {}, outcome);
        else
            start(
                onPool, [inner] { return innerWork(inner); }, 10s, {}, outcome);
        QTRY_VERIFY(outcome.ending.load() != Ending::None);
        QCOMPARE(outcome.ending.load(), ending);
        QCOMPARE(outcome.value.load(), value);
        if (!onPool)
            QCOMPARE(outcome.resumedOn.load(), QThread::currentThread());
    }

    void workRunningPastTheLimitIsGivenUpAndEndsAlone_data()
    {
        QTest::addColumn<bool>("onPool");
        QTest::addColumn<bool>("byCancel");
        QTest::newRow("time-out, ui thread") << false << false;
        QTest::newRow("time-out, pool thread") << true << false;
        QTest::newRow("cancel, ui thread") << false << true;
        QTest::newRow("cancel, pool thread") << true << true;
    }

    void workRunningPastTheLimitIsGivenUpAndEndsAlone()
    {
        QFETCH(bool, onPool);
        QFETCH(bool, byCancel);
        DiagnosticCapture log;
        auto release = std::make_shared<QSemaphore>();
        auto ended = std::make_shared<std::atomic<bool>>(false);
        CancellationSource source;
        Outcome outcome;
        // With 1h the limit is out of reach, so a cancel row can end by the token alone; with 50ms
        // nobody stops the token.
        start(
            onPool, [release, ended] { return stuckWork(release, ended); }, byCancel ? 1h : 50ms, source.get_token(),
            outcome);
        if (byCancel) {
            // startedOn shows that the coroutine has begun, so the cancel does not overtake a
            // start on the pool. join() has the stop request finished before the polling goes on.
            QTRY_VERIFY(outcome.startedOn.load() != nullptr);
            std::thread([&] { source.request_stop(); }).join();
        }
        QTRY_VERIFY(outcome.ending.load() != Ending::None);
        QCOMPARE(outcome.ending.load(), byCancel ? Ending::Canceled : Ending::TimedOut);
        if (!onPool)
            QCOMPARE(outcome.resumedOn.load(), QThread::currentThread());
        // The semaphore is still held here, so the waiter came back without waiting for the work.
        QVERIFY(!ended->load());

        // The abandoned work finishes later; its failure is logged and what it held let go.
        release->release();
        QTRY_VERIFY(ended->load());
        // ended is set before the throw, so the frame and the log line may lag behind it, hence
        // the retries. A count of 1 leaves just this test's own pointer.
        QTRY_COMPARE(release.use_count(), 1);
        QTRY_VERIFY(!log.lines().isEmpty());
        QVERIFY2(log.lines().first().contains(QStringLiteral("failed after the time-out")),
                 qPrintable(log.lines().first()));
    }

    void alreadyCancelledTokenEndsAtOnce()
    {
        CancellationSource source;
        source.request_stop();
        Outcome outcome;
        // The inner task is finished before the wait begins, yet a token stopped beforehand wins:
        // Canceled, not the value 7.
        start(
            false, [] { return innerWork(Inner::AlreadyDone); }, 10s, source.get_token(), outcome);
        QTRY_VERIFY(outcome.ending.load() != Ending::None);
        QCOMPARE(outcome.ending.load(), Ending::Canceled);
    }
};

CORVANE_TEST_MAIN(TestWithTimeout)
#include "tst_WithTimeout.moc"
