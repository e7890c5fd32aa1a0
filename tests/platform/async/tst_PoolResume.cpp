/*
 * Checks the two ways PoolResume brings a coroutine onto a pool thread: ensure(), awaited by the
 * coroutine itself, and post(), called by someone else who holds its handle. For post() a
 * coroutine suspends on Parked, which hands its handle to the test, and a pool thread then wakes
 * it. The threads seen before and after are compared to tell a move from going on in place.
 */
#include "platform/async/FireAndForget.h"
#include "platform/async/PoolResume.h"
#include "tests/helpers/TestMain.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <coroutine>

using namespace Corvane::Platform;

namespace {

bool onPool() { return QThreadPool::globalInstance()->contains(QThread::currentThread()); }

// Suspends and hands the handle out, for the test to wake as it likes.
struct Parked {
    std::atomic<void*>* slot;
    bool await_ready() const noexcept { return false; }
    // The store has to be the last act here: once another thread can read the handle, it may
    // resume the coroutine and end the life of this awaiter.
    void await_suspend(std::coroutine_handle<> handle) const { slot->store(handle.address()); }
    void await_resume() const noexcept {}
};

} // namespace

class TestPoolResume : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ensureGoesOnOnThePool_data()
    {
        QTest::addColumn<bool>("fromPool");
        QTest::newRow("from the UI thread it moves to the pool") << false;
        QTest::newRow("on a pool thread it goes on at once, on that thread") << true;
    }

    void ensureGoesOnOnThePool()
    {
        QFETCH(bool, fromPool);
        std::atomic<QThread*> before = nullptr;
        std::atomic<QThread*> after = nullptr;
        std::atomic<bool> done = false;
        auto run = [&]() -> QCoro::Task<> {
            before = QThread::currentThread();
            co_await PoolResume::ensure();
            after = QThread::currentThread();
            // Stores the result of the check, not plain true, so going on outside the pool shows
            // up as a timeout of the wait for done.
            done = onPool();
        };
        if (fromPool)
            QThreadPool::globalInstance()->start([&] { fireAndForget(run, QStringLiteral("ensure")); });
        else
            fireAndForget(run, QStringLiteral("ensure"));
        QTRY_VERIFY(done.load());
        // Both directions are tested at once: started on the pool, the thread must stay the same;
        // started on the UI thread, it must change.
        QCOMPARE(before.load() == after.load(), fromPool);
        QVERIFY(after.load() != QThread::currentThread());
    }

    // A waker that waits, after waking, for what the woken coroutine does would never see it if
    // the coroutine ran on inside the waker's call.
    void postNeverResumesInsideTheWaker()
    {
        std::atomic<void*> parked = nullptr;
        std::atomic<QThread*> resumedOn = nullptr;
        QSemaphore resumed;
        auto run = [&]() -> QCoro::Task<> {
            co_await Parked{&parked};
            resumedOn = QThread::currentThread();
            resumed.release();
        };
        fireAndForget(run, QStringLiteral("parked"));
        // The coroutine runs eagerly up to its first suspension inside fireAndForget(), so the
        // handle is there without waiting.
        QVERIFY(parked.load());
        std::atomic<bool> sawIt = false;
        std::atomic<QThread*> wakerThread = nullptr;
        QThreadPool::globalInstance()->start([&] {
            wakerThread = QThread::currentThread();
            PoolResume::post(std::coroutine_handle<>::from_address(parked.load()));
            // Keeps this pool thread busy until the coroutine has run, so the resume needs another
            // thread. A resume inside post() would have released the semaphore already and would
            // pass here; the comparison with wakerThread below is what catches it.
            sawIt = resumed.tryAcquire(1, 10000);
        });
        // Longer than the waker's 10 seconds, so a failing tryAcquire() ends before the test gives
        // up on it.
        QTRY_VERIFY_WITH_TIMEOUT(sawIt.load(), 15000);
        QVERIFY(resumedOn.load() != wakerThread.load());
        QVERIFY(resumedOn.load() != QThread::currentThread());
    }
};

CORVANE_TEST_MAIN(TestPoolResume)
#include "tst_PoolResume.moc"
