/*
 * Checks a byte search built from a pattern and a window, which is the number of leading bytes of
 * a block that may be searched. Table rows cover the edges, one case follows a match across two
 * overlapping windows, and random blocks are compared with QByteArray::indexOf. The answer is the
 * index of the first match, or -1 for none.
 */
#include "common/shoutcast/KMPsearch.h"
#include "tests/helpers/TestMain.h"

#include <QRandomGenerator>
#include <QTest>

#include <stdexcept>

using Corvane::Common::ShoutCast::KMPsearch;

class TestKMPsearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void search_data()
    {
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("expected");

        // At index 4 the block has 1 where the pattern wants 3. The last two matched bytes, 1 and
        // 2, are also the pattern's first two, so the match goes on from there and begins at 2.
        QTest::newRow("restart inside a partial match")
            << QByteArray("\x01\x02\x01\x02\x03") << QByteArray("\x01\x02\x01\x02\x01\x02\x03") << 7 << 2;
        QTest::newRow("overlapping partial match") << QByteArray("\x0A\x0B") << QByteArray("\x0A\x0A\x0B") << 3 << 1;
        QTest::newRow("repeated first byte") << QByteArray("aab") << QByteArray("aaaab") << 5 << 2;
        QTest::newRow("at the start") << QByteArray("abc") << QByteArray("abcxyz") << 6 << 0;
        QTest::newRow("ending at the window's end") << QByteArray("xyz") << QByteArray("abcxyz") << 6 << 3;
        // The match covers indexes 3 to 5, but a window of 5 ends with index 4.
        QTest::newRow("needing a byte beyond the window") << QByteArray("xyz") << QByteArray("abcxyz") << 5 << -1;
        QTest::newRow("first of two") << QByteArray("ab") << QByteArray("xxabyyab") << 8 << 2;
        QTest::newRow("single byte") << QByteArray("y") << QByteArray("xxabyyab") << 8 << 4;
        QTest::newRow("absent") << QByteArray("abd") << QByteArray("abcabcab") << 8 << -1;
        QTest::newRow("block shorter than the window") << QByteArray("ab") << QByteArray("xxab") << 100 << 2;
        QTest::newRow("absent from a block shorter than the window")
            << QByteArray("zz") << QByteArray("xxaz") << 100 << -1;
        QTest::newRow("partial match at a short block's end") << QByteArray("abc") << QByteArray("xxab") << 100 << -1;
        QTest::newRow("pattern longer than the block") << QByteArray("abcdef") << QByteArray("abc") << 3 << -1;
        QTest::newRow("empty block") << QByteArray("ab") << QByteArray() << 10 << -1;
        QTest::newRow("window of 0") << QByteArray("ab") << QByteArray("ab") << 0 << -1;
        QTest::newRow("negative window") << QByteArray("ab") << QByteArray("ab") << -1 << -1;
        // The explicit sizes keep the zero bytes; a length taken from the literal would end at the
        // first one.
        QTest::newRow("zero bytes") << QByteArray("\x00\x00\x01", 3) << QByteArray("\x00\x00\x00\x01", 4) << 4 << 1;
    }

    void search()
    {
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, block);
        QFETCH(int, window);
        QFETCH(int, expected);
        QCOMPARE(KMPsearch(pattern, window).Search(block), expected);
    }

    // The caller searches the ring in windows that overlap by the pattern length.
    void matchAcrossWindowsIsFoundInTheNextOne()
    {
        QByteArray data(1000, 'x');
        const QByteArray pattern("0123456789");
        data.replace(395, pattern.size(), pattern);
        KMPsearch search(pattern, 400);
        QCOMPARE(search.Search(data), -1);
        // The first window holds bytes 0 to 399, so only five of the ten pattern bytes. The second
        // block starts at 390, which puts the match from 395 at index 5.
        QCOMPARE(search.Search(data.mid(400 - pattern.size())), 5);
    }

    // Small alphabets give many partial matches; every answer must agree with a plain scan.
    void agreesWithPlainScan()
    {
        QRandomGenerator random(20261221);
        for (int round = 0; round < 3000; ++round) {
            QByteArray block(int(random.bounded(1, 200)), Qt::Uninitialized);
            for (char& c : block)
                c = char('a' + random.bounded(3));
            QByteArray pattern(int(random.bounded(1, 7)), Qt::Uninitialized);
            for (char& c : pattern)
                c = char('a' + random.bounded(3));
            const int window = int(random.bounded(0, 220));
            // left() returns the whole block when the window is larger. For a window of 0 it
            // returns an empty array, where a pattern of at least one byte gives -1.
            const int expected = int(block.left(window).indexOf(pattern));
            QCOMPARE(KMPsearch(pattern, window).Search(block), expected);
        }
    }

    // The constructor itself must throw, as no search is run.
    void emptyPatternIsRefused() { QVERIFY_THROWS_EXCEPTION(std::invalid_argument, KMPsearch(QByteArray(), 10)); }
};

CORVANE_TEST_MAIN(TestKMPsearch)
#include "tst_KMPsearch.moc"
