#include "platform/storage/FutureAccessList.h"
#include "platform/storage/SettingsContainer.h"
#include "platform/storage/StorageError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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

QTEST_GUILESS_MAIN(TestSettingsContainer)
#include "tst_SettingsContainer.moc"
