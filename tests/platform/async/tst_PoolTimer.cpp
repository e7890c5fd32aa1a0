/*
 * Drives PoolTimer with a 5 ms period and checks that ticks run on the pool one at a time, survive
 * exceptions and end on stop() or on a cancelled token. The tests count ticks in atomics that the
 * tick borrows by reference, then wait several periods to see that the count stays put. stop() and
 * a cancel differ: after stop() no tick is running any more, while a cancel may leave one still
 * under way.
 */
#include "platform/async/PoolTimer.h"

#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"

#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace Corvane::Platform;
using Corvane::Tests::DiagnosticCapture;
using namespace std::chrono_literals;

class TestPoolTimer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void ticksOnThePoolWithoutOverlapAndStopWaitsForTheTick()
    {
        PoolTimer timer;
        std::atomic<int> ticks = 0;
        std::atomic<int> inside = 0;
        std::atomic<int> overlaps = 0;
        std::atomic<int> onUiThread = 0;
        QThread* ui = QThread::currentThread();
        timer.start(5ms, [&] {
            // inside is 1 when a tick is alone; a higher value means that an earlier tick has not
            // left yet.
            if (++inside != 1)
                ++overlaps;
            if (QThread::currentThread() == ui)
                ++onUiThread;
            std::this_thread::sleep_for(20ms); // longer than the period
            ++ticks;
            --inside;
        });
        QVERIFY(timer.isActive());
        QTRY_VERIFY(ticks.load() >= 3);
        timer.stop();
        QVERIFY(!timer.isActive());
        // Checked without polling: stop() itself has to wait until a running tick has left.
        QCOMPARE(inside.load(), 0);
        const int atStop = ticks.load();
        // Ten periods, enough for a tick that escaped stop() to be counted.
        QTest::qWait(50);
        QCOMPARE(ticks.load(), atStop);
        QCOMPARE(overlaps.load(), 0);
        QCOMPARE(onUiThread.load(), 0);
    }

    void restartAndStopFromInsideATick()
    {
        PoolTimer timer;
        std::atomic<int> firstRun = 0;
        std::atomic<int> secondRun = 0;
        timer.start(5ms, [&] {
            // The second tick replaces the timer's work while it is itself still running. firstRun
            // must then stay at 2, which shows that the old work is not called again.
            if (++firstRun == 2)
                timer.start(5ms, [&] {
                    // Called from the tick it would otherwise wait for, so stop() must return here
                    // without waiting or it would block forever.
                    if (++secondRun == 2)
                        timer.stop();
                });
        });
        QTRY_COMPARE(secondRun.load(), 2);
        // secondRun reaches 2 just before the tick calls stop(), so the timer may still be active
        // for a moment.
        QTRY_VERIFY(!timer.isActive());
        QTest::qWait(30);
        QCOMPARE(firstRun.load(), 2);
        QCOMPARE(secondRun.load(), 2);
    }

    void throwingTickIsLoggedAndTicksGoOn()
    {
        DiagnosticCapture log;
        PoolTimer timer;
        std::atomic<int> ticks = 0;
        timer.start(5ms, [&] {
            ++ticks;
            throw std::runtime_error("tick broke");
        });
        QTRY_VERIFY(ticks.load() >= 2);
        timer.stop();
        // A tick counts itself before it throws, so its line can lag behind ticks. After stop()
        // the last tick is over and at least two lines must be there.
        QVERIFY(log.lines().size() >= 2);
        QVERIFY(log.lines().first().contains(QStringLiteral("tick broke")));
    }

    void cancelledTokenEndsTheTicks_data()
    {
        QTest::addColumn<bool>("cancelFirst");
        QTest::newRow("cancelled while ticking") << false;
        QTest::newRow("cancelled before the start") << true;
    }

    void cancelledTokenEndsTheTicks()
    {
        QFETCH(bool, cancelFirst);
        PoolTimer timer;
        CancellationSource source;
        if (cancelFirst)
            source.request_stop();
        std::atomic<int> ticks = 0;
        std::atomic<int> inside = 0;
        timer.start(
            5ms,
            [&] {
                ++inside;
                ++ticks;
                --inside;
            },
            source.get_token());
        if (!cancelFirst) {
            QVERIFY(timer.isActive());
            QTRY_VERIFY(ticks.load() >= 2);
            std::thread([&] { source.request_stop(); }).join();
        }
        // Not polled: the timer must be inactive as soon as request_stop() returns, and a start
        // with a cancelled token must not make it active at all.
        QVERIFY(!timer.isActive());
        const int atCancel = ticks.load();
        QTest::qWait(50);
        // At most the one tick that had passed its check when the cancel came.
        QVERIFY2(ticks.load() <= atCancel + 1,
                 qPrintable(QStringLiteral("%1 after %2").arg(ticks.load()).arg(atCancel)));
        // A cancel does not wait for a running tick as stop() does, so this has to be polled.
        QTRY_COMPARE(inside.load(), 0);
        if (cancelFirst)
            QCOMPARE(ticks.load(), 0);
        // A restart with a fresh token ticks again.
        timer.start(5ms, [&] { ++ticks; });
        // One late tick of the first run could still account for atCancel + 1. With atCancel at 2,
        // a count of 3 proves nothing, but 4 can only come from the restart.
        QTRY_VERIFY(ticks.load() > atCancel + 1);
        timer.stop();
    }
};

CORVANE_TEST_MAIN(TestPoolTimer)
#include "tst_PoolTimer.moc"
