/*
 * Checks the UTC timestamp text of TimeUtils, first for given times and then for the current time.
 * The current time is read through the replaceable Clock, which lets a test fix it to a known
 * moment.
 */
#include "common/device/TimeUtils.h"
#include "platform/core/Clock.h"
#include "tests/helpers/TestMain.h"

#include <QTest>
#include <QTimeZone>

using Corvane::Common::TimeUtils;
using Corvane::Platform::Clock;
using Corvane::Platform::FixedClock;

class TestTimeUtils : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void zuluTime_data()
    {
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QString>("text");
        // Hour 13 would show as 01 in a 12-hour format, and 42 milliseconds must be padded to 042.
        QTest::newRow("afternoon is 24-hour")
            << QDateTime(QDate(2026, 3, 7), QTime(13, 5, 9, 42), Qt::UTC) << "2026-03-07 13:05:09.042Z";
        QTest::newRow("midnight") << QDateTime(QDate(2026, 12, 31), QTime(0, 0, 0, 0), Qt::UTC)
                                  << "2026-12-31 00:00:00.000Z";
        // 23:30 at two hours ahead of UTC is 21:30 UTC; the offset is given in seconds.
        QTest::newRow("local time is converted")
            << QDateTime(QDate(2026, 6, 1), QTime(23, 30), QTimeZone(2 * 3600)) << "2026-06-01 21:30:00.000Z";
    }

    void zuluTime()
    {
        QFETCH(QDateTime, utc);
        QFETCH(QString, text);
        QCOMPARE(TimeUtils::zuluTime(utc), text);
    }

    void currentTimeComesFromTheClock()
    {
        FixedClock clock(QDateTime(QDate(2026, 1, 2), QTime(22, 1, 2, 3), Qt::UTC));
        Clock::setCurrent(&clock);
        QCOMPARE(TimeUtils::getCurrentZuluTime(), QStringLiteral("2026-01-02 22:01:02.003Z"));
        // The fixed clock is a local variable, so it must be taken out before it goes out of
        // scope.
        Clock::setCurrent(nullptr);
    }
};

CORVANE_TEST_MAIN(TestTimeUtils)
#include "tst_TimeUtils.moc"
