#include "common/files/FolderWorker.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

using Corvane::Common::FolderWorker;

static const QString g_home = Corvane::Tests::useTemporaryHome();

// The folder lookups when the app's own storage cannot be opened at all.
class TestFolderWorkerStorageErrors : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A file where the app's config folder goes: neither the settings nor the
        // folder list can be opened.
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QVERIFY(QDir().mkpath(config));
        QFile blocker(config + QStringLiteral("/Corvane"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    void lookupsGiveNullAndCleaningFalse()
    {
        const FolderWorker worker;
        QVERIFY(worker.GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("individual")).isNull());
        QVERIFY(worker.GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("continual")).isNull());
        QVERIFY(
            worker.GetFolderForPodcastDownloading(QStringLiteral("podcast"), QStringLiteral("individual")).isNull());
        QVERIFY(!worker.CleanTemporaryFiles());
    }
};

CORVANE_TEST_MAIN(TestFolderWorkerStorageErrors)
#include "tst_FolderWorkerStorageErrors.moc"
