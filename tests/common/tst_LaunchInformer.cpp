/*
 * Tests a process-wide store for launch data: its empty start, the rule for when launch
 * information exists, and reading while another thread writes. The setters change static state
 * that lasts from slot to slot, so the check of the empty start has to come first.
 */
#include "common/LaunchInformer.h"
#include "tests/helpers/TestMain.h"

#include <QTest>
#include <QThread>

using Corvane::Common::LaunchInformer;

class TestLaunchInformer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before any setter is called. The two texts start as null, not merely empty, while for
    // the list only emptiness is checked.
    void startsEmpty()
    {
        QVERIFY(LaunchInformer::Arguments().isNull());
        QVERIFY(LaunchInformer::TileId().isNull());
        QVERIFY(LaunchInformer::ActivatedInfo().isEmpty());
        QVERIFY(!LaunchInformer::IsLaunchInformationExist());
    }

    void informationExistsOnlyWithBothTexts_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("tileId");
        QTest::addColumn<bool>("exists");

        QTest::newRow("both null") << QString() << QString() << false;
        QTest::newRow("arguments null") << QString() << "tile-1" << false;
        QTest::newRow("tile null") << "radio" << QString() << false;
        // A literal "" becomes an empty QString that is not null, so these rows differ from the
        // null rows above. Both kinds must count as missing.
        QTest::newRow("arguments empty") << ""
                                         << "tile-1" << false;
        QTest::newRow("tile empty") << "radio"
                                    << "" << false;
        QTest::newRow("one character each") << "r"
                                            << "t" << true;
        QTest::newRow("radio tile") << "radio"
                                    << "12345" << true;
    }

    void informationExistsOnlyWithBothTexts()
    {
        QFETCH(QString, arguments);
        QFETCH(QString, tileId);
        QFETCH(bool, exists);

        // Both texts are set anew for each row, so nothing left from an earlier row can affect the
        // result.
        LaunchInformer::setArguments(arguments);
        LaunchInformer::setTileId(tileId);
        QCOMPARE(LaunchInformer::IsLaunchInformationExist(), exists);
        QCOMPARE(LaunchInformer::Arguments(), arguments);
        // QString treats null and empty as equal, so the comparison above cannot tell them apart.
        // This line checks that a null text stays null after storing.
        QCOMPARE(LaunchInformer::Arguments().isNull(), arguments.isNull());
        QCOMPARE(LaunchInformer::TileId(), tileId);
    }

    void activatedInfoKeepsArguments()
    {
        const QStringList launch{"--tile", "podcast", "42"};
        LaunchInformer::setActivatedInfo(launch);
        QCOMPARE(LaunchInformer::ActivatedInfo(), launch);
    }

    // Written on the UI thread while another thread reads: every read is whole.
    void readsWhileWriting()
    {
        // The texts differ in length and in letter. A mix, such as the length of one with the
        // characters of the other, equals neither and is counted.
        const QString a = QString(64, u'a');
        const QString b = QString(128, u'b');
        std::atomic<bool> stop{false};
        std::atomic<int> torn{0};
        std::unique_ptr<QThread> reader(QThread::create([&] {
            while (!stop.load()) {
                const QString seen = LaunchInformer::Arguments();
                if (seen != a && seen != b)
                    ++torn;
            }
        }));
        // Set before the reader starts. Otherwise its first read could return a text left by an
        // earlier slot and be counted as torn.
        LaunchInformer::setArguments(a);
        reader->start();
        // Even steps write b and odd steps write a, so each step after the first replaces the text
        // with the other one.
        for (int i = 0; i < 20000; ++i)
            LaunchInformer::setArguments(i % 2 ? a : b);
        // The reader loops until it sees this flag, so it has to be set before wait(). The count
        // is read after the thread has ended and is then final.
        stop = true;
        QVERIFY(reader->wait(5000));
        QCOMPARE(torn.load(), 0);
    }
};

CORVANE_TEST_MAIN(TestLaunchInformer)
#include "tst_LaunchInformer.moc"
