#include "platform/storage/FutureAccessList.h"
#include "platform/storage/SettingsContainer.h"
#include "platform/storage/StorageError.h"
#include "tests/helpers/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

#include <sys/stat.h>

using Corvane::Platform::FutureAccessList;
using Corvane::Platform::SettingsContainer;

class TestSettingsContainer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void nullRemovesEmptyStaysAndEverythingPersists()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config/LocalSettings.ini"));
        {
            SettingsContainer settings(path);
            settings.setText(QStringLiteral("UserUid"), QStringLiteral("abc"));
            settings.setText(QStringLiteral("PartnerId"), QStringLiteral(""));
            settings.setValue(QStringLiteral("IsSignedin"), true);
            settings.setText(QStringLiteral("Gone"), QStringLiteral("x"));
            settings.setText(QStringLiteral("Gone"), QString());
        }
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
        QCOMPARE(status.st_mode & 0777, 0600u);

        SettingsContainer reopened(path);
        QCOMPARE(reopened.text(QStringLiteral("UserUid")), QStringLiteral("abc"));
        QVERIFY(reopened.contains(QStringLiteral("PartnerId")));
        QVERIFY(!reopened.text(QStringLiteral("PartnerId")).isNull());
        QVERIFY(reopened.text(QStringLiteral("PartnerId")).isEmpty());
        QVERIFY(reopened.value(QStringLiteral("IsSignedin")).toBool());
        QVERIFY(!reopened.contains(QStringLiteral("Gone")));
        QVERIFY(reopened.text(QStringLiteral("Gone")).isNull());
        QCOMPARE(reopened.take(QStringLiteral("UserUid")).toString(), QStringLiteral("abc"));
        QVERIFY(!reopened.contains(QStringLiteral("UserUid")));
    }

    void valuesReadTheSameNowAsInTheNextRun_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("bool") << QVariant(true);
        QTest::newRow("number") << QVariant(42);
        QTest::newRow("text with spaces and separators") << QVariant(QStringLiteral(" a, b; c=d "));
        QTest::newRow("list") << QVariant(QStringList{QStringLiteral("x"), QStringLiteral("y")});
    }

    void valuesReadTheSameNowAsInTheNextRun()
    {
        QFETCH(QVariant, stored);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LocalSettings.ini"));
        SettingsContainer settings(path);
        settings.setValue(QStringLiteral("Key"), stored);
        const SettingsContainer nextRun(path);
        QCOMPARE(settings.value(QStringLiteral("Key")), nextRun.value(QStringLiteral("Key")));
        QCOMPARE(settings.text(QStringLiteral("Key")), nextRun.text(QStringLiteral("Key")));
        QCOMPARE(settings.value(QStringLiteral("/Key/")), nextRun.value(QStringLiteral("Key")));
    }

    void writesKeepKeysThatAnotherWriterAdded()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LocalSettings.ini"));
        SettingsContainer first(path);
        SettingsContainer second(path);
        first.setText(QStringLiteral("First"), QStringLiteral("1"));
        second.setText(QStringLiteral("Second"), QStringLiteral("2"));
        first.setText(QStringLiteral("Third"), QStringLiteral("3"));
        QStringList keys = SettingsContainer(path).keys();
        keys.sort();
        QCOMPARE(keys, QStringList({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")}));
        QCOMPARE(first.text(QStringLiteral("Second")), QStringLiteral("2"));
    }

    // A write of what the file and the container already hold leaves the file as it is; any
    // other write reaches the file, also one that undoes another writer's change.
    void unchangedValuesAreNotWrittenAgain_data()
    {
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("again");
        QTest::addColumn<bool>("otherWriter");
        QTest::addColumn<bool>("written");
        QTest::newRow("the same text") << QVariant(QStringLiteral("ann")) << QVariant(QStringLiteral("ann")) << false
                                       << false;
        QTest::newRow("the same flag") << QVariant(true) << QVariant(true) << false << false;
        QTest::newRow("the same number") << QVariant(42) << QVariant(42) << false << false;
        QTest::newRow("the removal of a missing key") << QVariant() << QVariant() << false << false;
        QTest::newRow("another text") << QVariant(QStringLiteral("ann")) << QVariant(QStringLiteral("bob")) << false
                                      << true;
        QTest::newRow("the text as a number") << QVariant(QStringLiteral("42")) << QVariant(42) << false << false;
        QTest::newRow("a list, even the same") << QVariant(QStringList{QStringLiteral("x")})
                                               << QVariant(QStringList{QStringLiteral("x")}) << false << true;
        QTest::newRow("a removal") << QVariant(QStringLiteral("ann")) << QVariant() << false << true;
        QTest::newRow("the value another writer replaced") << QVariant(QStringLiteral("ann"))
                                                           << QVariant(QStringLiteral("ann")) << true << true;
    }

    void unchangedValuesAreNotWrittenAgain()
    {
        QFETCH(QVariant, first);
        QFETCH(QVariant, again);
        QFETCH(bool, otherWriter);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LocalSettings.ini"));
        SettingsContainer settings(path);
        settings.setText(QStringLiteral("Other"), QStringLiteral("o"));
        settings.setValue(QStringLiteral("Key"), first);
        if (otherWriter)
            SettingsContainer(path).setText(QStringLiteral("Key"), QStringLiteral("theirs"));
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray textBefore = file.readAll();
        file.close();

        settings.setValue(QStringLiteral("Key"), again);

        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        const bool touched = after.st_ino != before.st_ino || after.st_mtim.tv_sec != before.st_mtim.tv_sec
            || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec;
        QCOMPARE(touched, written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        if (!written)
            QCOMPARE(file.readAll(), textBefore);
        const SettingsContainer nextRun(path);
        QCOMPARE(nextRun.text(QStringLiteral("Key")), again.isValid() ? again.toString() : QString());
        QCOMPARE(settings.text(QStringLiteral("Key")), nextRun.text(QStringLiteral("Key")));
        QCOMPARE(nextRun.text(QStringLiteral("Other")), QStringLiteral("o"));
    }

    // A batch is one write of the file: new keys, changed ones and removals land together, and
    // the keys another writer added meanwhile stay.
    void aBatchIsOneWriteThatKeepsOtherWritersKeys()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LocalSettings.ini"));
        SettingsContainer settings(path);
        settings.setText(QStringLiteral("Changed"), QStringLiteral("old"));
        settings.setText(QStringLiteral("Removed"), QStringLiteral("x"));
        SettingsContainer(path).setText(QStringLiteral("Theirs"), QStringLiteral("t"));
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

        settings.setValues({{QStringLiteral("New"), QStringLiteral("n")},
                            {QStringLiteral("Flag"), true},
                            {QStringLiteral("Changed"), QStringLiteral("new")},
                            {QStringLiteral("Removed"), QVariant()},
                            {QStringLiteral("NeverThere"), QString()}});

        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QVERIFY(after.st_ino != before.st_ino || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec);
        const SettingsContainer nextRun(path);
        QStringList keys = nextRun.keys();
        keys.sort();
        QCOMPARE(keys, QStringList({QStringLiteral("Changed"), QStringLiteral("Flag"), QStringLiteral("New"),
                                    QStringLiteral("Theirs")}));
        QCOMPARE(nextRun.text(QStringLiteral("Changed")), QStringLiteral("new"));
        QVERIFY(nextRun.value(QStringLiteral("Flag")).toBool());
        QCOMPARE(settings.text(QStringLiteral("Theirs")), QStringLiteral("t"));
        QCOMPARE(settings.keys().size(), 4);

        // Nothing new in a batch leaves the file as it is.
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        settings.setValues({{QStringLiteral("New"), QStringLiteral("n")}, {QStringLiteral("Removed"), QVariant()}});
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }

    void everyThreadSeesAWriteOnceItReturned()
    {
        QTemporaryDir dir;
        SettingsContainer settings(dir.filePath(QStringLiteral("LocalSettings.ini")));
        settings.setText(QStringLiteral("Counter"), QStringLiteral("0"));
        std::atomic<int> confirmed = 0;
        std::atomic<bool> stop = false;
        std::atomic<int> faults = 0;
        std::vector<std::thread> readers;
        for (int r = 0; r < 4; ++r) {
            readers.emplace_back([&] {
                while (!stop.load()) {
                    const int floor = confirmed.load();
                    bool ok = false;
                    const int seen = settings.text(QStringLiteral("Counter")).toInt(&ok);
                    if (!ok || seen < floor || (floor > 0 && !settings.contains(QStringLiteral("Steady"))))
                        ++faults;
                }
            });
        }
        for (int i = 1; i <= 40; ++i) {
            settings.setText(QStringLiteral("Counter"), QString::number(i));
            if (i == 1)
                settings.setText(QStringLiteral("Steady"), QStringLiteral("yes"));
            confirmed = i;
        }
        stop = true;
        for (auto& reader : readers)
            reader.join();
        QCOMPARE(faults.load(), 0);
        QCOMPARE(settings.text(QStringLiteral("Counter")), QStringLiteral("40"));
    }

    void accessListKeepsFoldersAcrossRuns()
    {
        QTemporaryDir dir;
        const QString store = dir.filePath(QStringLiteral("FolderAccess.ini"));
        const QString picked = dir.filePath(QStringLiteral("picked"));
        QVERIFY(QDir().mkpath(picked));
        QString token;
        {
            FutureAccessList list(store);
            token = list.add(picked);
            QVERIFY_THROWS_EXCEPTION(Corvane::Platform::StorageError, list.add(dir.filePath(QStringLiteral("none"))));
        }
        FutureAccessList nextRun(store);
        QCOMPARE(nextRun.folder(token), picked);
        QVERIFY(!nextRun.folder(QString()));
        QVERIFY(!nextRun.folder(QStringLiteral("not-a-token")));
        QVERIFY(!nextRun.folder(QStringLiteral("00000000-0000-0000-0000-000000000001")));
        nextRun.remove(token);
        QVERIFY(!nextRun.folder(token));
        QVERIFY(nextRun.tokens().isEmpty());
    }
};

CORVANE_TEST_MAIN(TestSettingsContainer)
#include "tst_SettingsContainer.moc"
