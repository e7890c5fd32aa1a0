/*
 * Checks the ways onto the UI thread: runOnUi() queues a callback without waiting, resumeOnUi()
 * moves the coroutine itself there, and runOnUiAsync() runs a callable there and returns its
 * result or exception to the awaiter. The test thread is the UI thread, so nothing queued runs
 * until a polling check turns its event loop. Variables touched only there are plain, while those
 * written on other threads are atomic.
 */
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOnUi.h"

#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"

#include <QHash>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <stdexcept>

using namespace Corvane::Platform;
using Corvane::Tests::DiagnosticCapture;

class TestRunOnUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void callbacksFromPoolThreadsArriveOnTheUiThreadInOrder()
    {
        constexpr int senders = 8;
        constexpr int perSender = 50;
        QThread* ui = QThread::currentThread();
        int arrived = 0;
        int offThread = 0;
        int outOfOrder = 0;
        QHash<int, int> lastSeen;
        for (int sender = 0; sender < senders; ++sender) {
            // Several pool threads queue callbacks at once, but the counters and the hash are
            // touched only when the callbacks run on the UI thread, so they need no lock.
            QThreadPool::globalInstance()->start([=, &arrived, &offThread, &outOfOrder, &lastSeen] {
                for (int n = 0; n < perSender; ++n) {
                    runOnUi([=, &arrived, &offThread, &outOfOrder, &lastSeen] {
                        ++arrived;
                        if (QThread::currentThread() != ui)
                            ++offThread;
                        // Each callback must directly follow its sender's previous one: n = 3
                        // expects 2, and n = 0 expects the default -1. Callbacks of different
                        // senders may interleave freely.
                        if (lastSeen.value(sender, -1) != n - 1)
                            ++outOfOrder;
                        lastSeen[sender] = n;
                    });
                }
            });
        }
        QTRY_COMPARE(arrived, senders * perSender);
        QCOMPARE(offThread, 0);
        QCOMPARE(outOfOrder, 0);
    }

    void queuesEvenOnTheUiThreadAndLogsAThrowingCallback()
    {
        DiagnosticCapture log;
        bool later = false;
        // Queued first, so the callback after it also shows that an exception does not stop the
        // ones behind it.
        runOnUi([] { throw std::runtime_error("callback broke"); });
        runOnUi([&] { later = true; });
        // The event loop has not turned since the call, so a true value here would mean that the
        // callback ran directly.
        QVERIFY(!later);
        QTRY_VERIFY(later);
        // Callbacks run in order, so once later is set the throwing one has already been logged.
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().contains(QStringLiteral("callback broke")));
    }

    void coroutineOnAPoolThreadMovesToTheUiThread()
    {
        QThread* ui = QThread::currentThread();
        std::atomic<QThread*> before = nullptr;
        QThread* after = nullptr;
        int value = 0;
        bool failed = false;
        bool done = false;
        QThreadPool::globalInstance()->start([&] {
            fireAndForget(
                [&]() -> QCoro::Task<> {
                    before = QThread::currentThread();
                    // Everything after this await runs on the UI thread, which is why only before
                    // is atomic.
                    co_await resumeOnUi();
                    after = QThread::currentThread();
                    // Awaited from the UI thread itself, so it must suspend or finish directly and
                    // not block the loop it depends on.
                    value = co_await runOnUiAsync([] { return 42; });
                    try {
                        co_await runOnUiAsync([] { throw std::logic_error("refused"); });
                    } catch (const std::logic_error&) {
                        failed = true;
                    }
                    done = true;
                },
                QStringLiteral("ui hop"));
        });
        QTRY_VERIFY(done);
        QVERIFY(before.load() != ui);
        QCOMPARE(after, ui);
        QCOMPARE(value, 42);
        QVERIFY(failed);
    }

    void runOnUiAsyncReturnsToALoopThread()
    {
        QThread* ui = QThread::currentThread();
        QThread loopThread;
        auto* anchor = new QObject;
        anchor->moveToThread(&loopThread);
        // The anchor belongs to the loop thread, so it is deleted through that thread when it
        // finishes and not by the test.
        connect(&loopThread, &QThread::finished, anchor, &QObject::deleteLater);
        loopThread.start();
        QThread* ranOn = nullptr;
        std::atomic<QThread*> resumedOn = nullptr;
        std::atomic<bool> done = false;
        // Queued into the loop thread by way of the anchor, so the coroutine starts there and has
        // an event loop to come back to.
        QMetaObject::invokeMethod(anchor, [&] {
            fireAndForget(
                [&]() -> QCoro::Task<> {
                    co_await runOnUiAsync([&] { ranOn = QThread::currentThread(); });
                    resumedOn = QThread::currentThread();
                    done = true;
                },
                QStringLiteral("round trip"));
        });
        // Polling also turns the UI event loop, without which the callable would not run and the
        // coroutine would stay suspended.
        QTRY_VERIFY(done.load());
        QCOMPARE(ranOn, ui);
        QCOMPARE(resumedOn.load(), &loopThread);
        // loopThread is a local, and a QThread must not be destroyed while it is still running.
        loopThread.quit();
        loopThread.wait();
    }
};

CORVANE_TEST_MAIN(TestRunOnUi)
#include "tst_RunOnUi.moc"
