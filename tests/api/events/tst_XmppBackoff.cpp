/*
 * Checks the series of waits between login attempts: each wait doubles the one before up to a
 * limit, and reset() starts the series again. The table-driven test takes one wait per expected
 * entry from a fresh XmppBackoff, so a row describes the series from its first call on. The other
 * tests cover the reset and a series long enough to reach the largest int.
 */
#include "api/events/XmppBackoff.h"
#include "tests/helpers/TestMain.h"

#include <QTest>

using Corvane::Api::Events::XmppBackoff;
using Corvane::Api::Events::XmppBackoffPolicy;

class TestXmppBackoff : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void waits_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("max");
        QTest::addColumn<QList<int>>("waits");
        // 32000 doubled would be 64000, so the seventh wait is cut to 60000 and the eighth stays
        // there.
        QTest::newRow("1 s doubling up to 60 s")
            << 1000 << 60000 << QList<int>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000};
        QTest::newRow("a limit on a doubling step is kept") << 100 << 400 << QList<int>{100, 200, 400, 400};
        QTest::newRow("a limit below the first wait is the first wait") << 500 << 100 << QList<int>{500, 500};
        QTest::newRow("no wait is shorter than 1 ms") << 0 << 0 << QList<int>{1, 1};
        QTest::newRow("the largest limit does not overflow")
            << 1 << std::numeric_limits<int>::max() << QList<int>{1, 2, 4, 8};
    }

    void waits()
    {
        QFETCH(int, first);
        QFETCH(int, max);
        QFETCH(QList<int>, waits);
        XmppBackoff backoff(XmppBackoffPolicy{first, max});
        QList<int> got;
        for (qsizetype i = 0; i < waits.size(); ++i)
            got << backoff.nextDelayMs();
        QCOMPARE(got, waits);
    }

    void aLoginStartsOver()
    {
        XmppBackoff backoff;
        backoff.nextDelayMs();
        backoff.nextDelayMs();
        backoff.reset();
        QCOMPARE(backoff.nextDelayMs(), 1000);
        QCOMPARE(backoff.nextDelayMs(), 2000);
    }

    void aLongRunOfFailuresStaysAtTheLimit()
    {
        XmppBackoff backoff(XmppBackoffPolicy{1, std::numeric_limits<int>::max()});
        int last = 0;
        // Starting from 1, the 31st wait is 2^30 and the next doubling would leave the int range,
        // so 100 calls go well past the point where the limit takes over.
        for (int i = 0; i < 100; ++i)
            last = backoff.nextDelayMs();
        QCOMPARE(last, std::numeric_limits<int>::max());
    }
};

CORVANE_TEST_MAIN(TestXmppBackoff)
#include "tst_XmppBackoff.moc"
