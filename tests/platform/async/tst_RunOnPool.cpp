#include "platform/async/FireAndForget.h"
#include "platform/async/RunOnPool.h"

#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <stdexcept>

using namespace Corvane::Platform;

namespace {

struct Outcome {
    QThread* ranOn = nullptr;
    QThread* resumedOn = nullptr;
    int value = 0;
    QString error;
    bool done = false;
};

QCoro::Task<> poolRoundTrip(Outcome& outcome)
{
    outcome.value = co_await runOnPool([&] {
        outcome.ranOn = QThread::currentThread();
        return 6 * 7;
    });
    outcome.resumedOn = QThread::currentThread();
    try {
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
            const auto job = [shared, &seen] { seen = *shared; };
            co_await runOnPool(job);
        }());
        QCOMPARE(seen.load(), 5);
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
                fireAndForget(
                    [&, n]() -> QCoro::Task<> {
                        const int doubled = co_await runOnPool([n] { return 2 * n; });
                        const int tripled = co_await runOnPool([n] { return 3 * n; });
                        if (doubled + tripled == 5 * n)
                            ++finished;
                    },
                    QStringLiteral("nested pool work"));
            });
        }
        QTRY_COMPARE(finished.load(), count);
    }
};

QTEST_GUILESS_MAIN(TestRunOnPool)
#include "tst_RunOnPool.moc"
