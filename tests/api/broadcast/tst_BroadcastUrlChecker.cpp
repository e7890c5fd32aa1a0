/*
 * Table-driven test of the string that CheckUrl returns for a given path. Qt Test calls checkUrl
 * once for each row of checkUrl_data, and the rows pin down prefix removal, percent-encoding by
 * segment and the treatment of slashes.
 */
#include "api/broadcast/BroadcastUrlChecker.h"
#include "tests/helpers/TestMain.h"

#include <QTest>

using Corvane::Api::Broadcast::BroadcastUrlChecker;

class TestBroadcastUrlChecker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void checkUrl_data()
    {
        // Both column names are looked up as strings at run time, by QFETCH and QTEST in checkUrl,
        // so rename them together.
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("result");
        // Space, digits, underscore and hyphen count as plain and stay unencoded.
        QTest::newRow("core path and two plain segments") << "/broadcast/radio/browse/HomeView/Rock 80s/Top_1-a"
                                                          << "Rock 80s/Top_1-a";
        QTest::newRow("core path without slash") << "broadcast/radio/browse/HomeView/Rock/Pop"
                                                 << "Rock/Pop";
        QTest::newRow("podcast core path") << "/broadcast/podcast/browse/HomeView/News/Daily"
                                           << "News/Daily";
        // One dot makes the whole segment encoded, letters included: a, . and b become %61, %2E
        // and %62, while Genre is untouched.
        QTest::newRow("dot in a segment: every byte") << "Genre/a.b"
                                                      << "Genre/%61%2E%62";
        // Without a slash the same a.b is returned as it is.
        QTest::newRow("single segment stays") << "a.b"
                                              << "a.b";
        // ä is encoded as its two UTF-8 bytes, and the tab is padded to two digits, %09.
        QTest::newRow("non-ASCII and tab") << "x/\xC3\xA4/\t"
                                           << "x/%C3%A4/%09";
        QTest::newRow("relative prefix") << "./../Rock/Pop"
                                         << "Rock/Pop";
        QTest::newRow("trailing slash keeps an empty segment") << "Rock/Pop/"
                                                               << "Rock/Pop/";
        QTest::newRow("double slash removed") << "Rock//Pop"
                                              << "RockPop";
        QTest::newRow("empty") << ""
                               << "";
    }

    void checkUrl()
    {
        QFETCH(QString, url);
        // A new checker for each row keeps state from carrying over.
        QTEST(BroadcastUrlChecker().CheckUrl(url), "result");
    }
};

CORVANE_TEST_MAIN(TestBroadcastUrlChecker)
#include "tst_BroadcastUrlChecker.moc"
