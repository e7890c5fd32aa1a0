/*
 * Checks that Clock::current() follows an installed FixedClock and returns to the system clock
 * afterwards.
 */
#include "platform/core/Clock.h"
#include "tests/helpers/TestMain.h"

#include <QTest>

using Corvane::Platform::Clock;
using Corvane::Platform::FixedClock;

class TestClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void installedClockReplacesSystemClock()
    {
        FixedClock fixed(QDateTime(QDate(2026, 1, 2), QTime(13, 5, 0), Qt::UTC), 1000);
        Clock::setCurrent(&fixed);
        QCOMPARE(Clock::current().utcNow(), QDateTime(QDate(2026, 1, 2), QTime(13, 5, 0), Qt::UTC));
        // One step moves both times: 1000 + 1500 gives 2500 ms, and 13:05:00 becomes 13:05:01.500.
        fixed.advanceMs(1500);
        QCOMPARE(Clock::current().monotonicMs(), qint64(2500));
        QCOMPARE(Clock::current().utcNow().time(), QTime(13, 5, 1, 500));
        // Must happen before fixed goes out of scope, as the clock was installed by pointer.
        Clock::setCurrent(nullptr);
        QVERIFY(qAbs(Clock::current().utcNow().secsTo(QDateTime::currentDateTimeUtc())) < 5);
    }

    void systemMonotonicNeverGoesBack()
    {
        const qint64 first = Clock::current().monotonicMs();
        // Equality is allowed, since both reads can fall within the same millisecond.
        QVERIFY(Clock::current().monotonicMs() >= first);
    }
};

CORVANE_TEST_MAIN(TestClock)
#include "tst_Clock.moc"
