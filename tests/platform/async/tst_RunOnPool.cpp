/*
 * Checks that runOnPool() runs a job on a pool thread and brings its value, its exception or a
 * cancel back to the awaiting coroutine exactly once. Most tests start on the UI thread and expect
 * to go on there; two start their coroutines on pool threads, which have no event loop to return
 * to. A cancel frees the awaiter but not the job, so a cancellable job must own what it uses.
 * Reference counts show whether jobs and their captures are let go.
 */
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOnPool.h"
#include "tests/helpers/TestMain.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Corvane::Platform;

namespace {

// Plain fields suffice: ranOn is written by the job before the coroutine resumes, and the rest by
// the coroutine on the thread that reads them.
struct Outcome {
    QThread* ranOn = nullptr;
    QThread* resumedOn = nullptr;
    int value = 0;
    QString error;
    bool done = false;
};

QCoro::Task<> poolRoundTrip(Outcome& outcome)
{
    // Capturing by reference works here because no token is passed: the coroutine stays suspended
    // until the job has ended.
    outcome.value = co_await runOnPool([&] {
        outcome.ranOn = QThread::currentThread();
        return 6 * 7;
    });
    outcome.resumedOn = QThread::currentThread();
    try {
        // Caught by its exact type, so the exception has to cross from the pool thread unchanged
        // and not as a generic error.
        co_await runOnPool([] { throw std::invalid_argument("bad input"); });
    } catch (const std::invalid_argument& error) {
        outcome.error = QString::fromUtf8(error.what());
    }
    outcome.done = true;
}

} // namespace

class TestRunOnPool : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runsOnThePoolAndResumesOnTheUiThread()
    {
        Outcome outcome;
        // waitFor() spins an event loop while it blocks, which lets the coroutine resume on this
        // same thread.
        QCoro::waitFor(poolRoundTrip(outcome));
        QVERIFY(outcome.done);
        QVERIFY(outcome.ranOn != QThread::currentThread());
        QCOMPARE(outcome.resumedOn, QThread::currentThread());
        QCOMPARE(outcome.value, 42);
        QCOMPARE(outcome.error, QStringLiteral("bad input"));
    }

    void copiesANamedCallableAndReleasesIt()
    {
        auto shared = std::make_shared<int>(5);
        std::atomic<int> seen = 0;
        QCoro::waitFor([&]() -> QCoro::Task<> {
            // Named and const, so runOnPool() cannot move from it and has to take a copy, which
            // holds another reference to shared.
            const auto job = [shared, &seen] { seen = *shared; };
            co_await runOnPool(job);
        }());
        QCOMPARE(seen.load(), 5);
        // Not polled: the pool's copy must already be gone when the awaiter goes on, leaving the
        // test as the only owner.
        QCOMPARE(shared.use_count(), 1);
    }

    void nestsOnThreadsWithoutAnEventLoop()
    {
        // Many coroutines started on pool threads, each awaiting pool work twice: every one of
        // them must be resumed, whichever thread finishes the work.
        constexpr int count = 200;
        std::atomic<int> finished = 0;
        for (int n = 0; n < count; ++n) {
            QThreadPool::globalInstance()->start([&, n] {
                // The lambda is passed uncalled so that fireAndForget() can keep it: n lives in
                // the closure and is read after both waits, when the pool task that launched it
                // may be long over.
                fireAndForget(
                    [&, n]() -> QCoro::Task<> {
                        const int doubled = co_await runOnPool([n] { return 2 * n; });
                        const int tripled = co_await runOnPool([n] { return 3 * n; });
                        // For n = 7 the two results are 14 and 21, together 35. A result delivered
                        // to the wrong coroutine would break the sum and leave finished short of
                        // count.
                        if (doubled + tripled == 5 * n)
                            ++finished;
                    },
                    QStringLiteral("nested pool work"));
            });
        }
        QTRY_COMPARE(finished.load(), count);
    }

    void alreadyCancelledTokenNeverStartsTheJob()
    {
        CancellationSource source;
        source.request_stop();
        auto held = std::make_shared<int>(0);
        bool canceled = false;
        QCoro::waitFor([&]() -> QCoro::Task<> {
            // The coroutine's own job holds a second reference, which goes away with the coroutine
            // before the count is checked.
            const auto job = [held] { ++*held; };
            try {
                co_await runOnPool(job, source.get_token());
            } catch (const OperationCanceled&) {
                canceled = true;
            }
        }());
        QVERIFY(canceled);
        // No pool job holds a copy: it was never handed to the pool.
        QCOMPARE(held.use_count(), 1);
        QCOMPARE(*held, 0);
    }

    void cancelResumesAtOnceWhileTheJobRunsOn_data()
    {
        QTest::addColumn<bool>("jobWatchesToken");
        QTest::newRow("job ignores the token") << false;
        QTest::newRow("job watches the token") << true;
    }

    void cancelResumesAtOnceWhileTheJobRunsOn()
    {
        QFETCH(bool, jobWatchesToken);
        CancellationSource source;
        // Shared ownership, because the job may still use the gate and the state after the
        // coroutine that started it has ended.
        auto gate = std::make_shared<QSemaphore>();
        auto jobState = std::make_shared<std::atomic<int>>(0); // 1 running, 2 ended
        QThread* const ui = QThread::currentThread();
        // These three need no atomics: the coroutine starts on the UI thread and must also resume
        // there, and the job does not touch them.
        QThread* resumedOn = nullptr;
        bool canceled = false;
        bool done = false;
        fireAndForget(
            [&]() -> QCoro::Task<> {
                try {
                    if (jobWatchesToken) {
                        // A job that takes a token is handed the one given to runOnPool() and can
                        // end itself early.
                        const auto job = [jobState](CancellationToken token) {
                            *jobState = 1;
                            while (!token.stop_requested())
                                QThread::yieldCurrentThread();
                            *jobState = 2;
                            return 1;
                        };
                        co_await runOnPool(job, source.get_token());
                    } else {
                        const auto job = [gate, jobState] {
                            *jobState = 1;
                            // Holds the job in state 1 until the test releases the gate, whatever
                            // happens to the token.
                            gate->acquire();
                            *jobState = 2;
                            return 1;
                        };
                        co_await runOnPool(job, source.get_token());
                    }
                } catch (const OperationCanceled&) {
                    canceled = true;
                }
                resumedOn = QThread::currentThread();
                done = true;
            },
            QStringLiteral("cancelled pool wait"));
        // Waits for the job to be running, so that the cancel hits a started job and not one still
        // queued.
        QTRY_COMPARE(jobState->load(), 1);
        std::thread([&] { source.request_stop(); }).join();
        QTRY_VERIFY(done);
        QVERIFY(canceled);
        QCOMPARE(resumedOn, ui);
        if (!jobWatchesToken) {
            // The awaiter is done while the job is still blocked, which proves it did not wait for
            // the job. The watching job may have reached 2 by now, so it is not checked.
            QCOMPARE(jobState->load(), 1);
            gate->release();
        }
        // The job ends after its awaiter has gone on and lets go of what it held.
        QTRY_COMPARE(jobState->load(), 2);
        // The job sets 2 before its closure is destroyed, so the last reference may go slightly
        // later.
        QTRY_COMPARE(jobState.use_count(), 1);
    }

    void cancelRacingTheJobsEndResumesEachAwaiterOnce()
    {
        constexpr int count = 400;
        std::atomic<int> values = 0;
        std::atomic<int> cancels = 0;
        std::atomic<int> ends = 0;
        std::vector<std::unique_ptr<CancellationSource>> sources;
        for (int n = 0; n < count; ++n)
            sources.push_back(std::make_unique<CancellationSource>());
        for (int n = 0; n < count; ++n) {
            // Copied into the pool task, which can run long after this pass of the loop.
            const CancellationToken token = sources[n]->get_token();
            QThreadPool::globalInstance()->start([&, token, n] {
                fireAndForget(
                    [&, token, n]() -> QCoro::Task<> {
                        try {
                            co_await runOnPool([n] { return n; }, token);
                            ++values;
                        } catch (const OperationCanceled&) {
                            ++cancels;
                        }
                        ++ends;
                    },
                    QStringLiteral("racing pool wait"));
            });
        }
        // Starts once all the tasks are queued and cancels in the same order, so cancels meet jobs
        // that are waiting, running or finished.
        std::thread canceller([&] {
            for (auto& source : sources)
                source->request_stop();
        });
        canceller.join();
        QTRY_COMPARE(ends.load(), count);
        // How the 400 split between values and cancels depends on timing; only their sum is fixed.
        QCOMPARE(values.load() + cancels.load(), count);
        // An awaiter resumed twice would push ends past count, perhaps only after it was first
        // reached.
        QTest::qWait(20);
        QCOMPARE(ends.load(), count);
    }

    void failureOfACancellableJobReachesTheAwaiter()
    {
        CancellationSource source;
        QString error;
        QCoro::waitFor([&]() -> QCoro::Task<> {
            try {
                // The token is never cancelled: it is passed to show that a cancellable wait still
                // delivers the job's own exception.
                co_await runOnPool([] { throw std::invalid_argument("bad input"); }, source.get_token());
            } catch (const std::invalid_argument& caught) {
                error = QString::fromUtf8(caught.what());
            }
        }());
        QCOMPARE(error, QStringLiteral("bad input"));
    }
};

CORVANE_TEST_MAIN(TestRunOnPool)
#include "tst_RunOnPool.moc"
