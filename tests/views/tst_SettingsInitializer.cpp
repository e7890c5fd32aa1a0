/*
 * Runs the start-up initializer against a temporary home and checks what it leaves behind, first
 * in the shared settings container and then on disk. The settings tests load a chosen state into
 * the container, call the initializer and compare the stored texts with the expected ones. The
 * file tests prepare the history file or its folder, make the call and look at the result. The
 * container is cleared before each test, but the folders are not, so each file test sets up its
 * own starting state.
 */
#include "common/settings/SettingsAccess.h"
#include "platform/storage/AppFolders.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "views/app/SettingsInitializer.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace Corvane;
using Views::SettingsInitializer;

// Set during static initialization, before main runs, so that code asking for the home folder
// later already gets the temporary one.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

using Stored = QMap<QString, QString>; // a null value: the key is missing

// Serves as the expected result of a first start and also as the full set of stored values for the
// test that nothing is written.
const Stored kAllDefaults{
    {QStringLiteral("VolumeValue"), QStringLiteral("100")},
    {QStringLiteral("LayoutStyle"), QStringLiteral("SpacedTiles")},
    {QStringLiteral("PodcastMediaType"), QStringLiteral("all")},
    {QStringLiteral("PodcastPrimaryLanguage"), QStringLiteral("en")},
    {QStringLiteral("PodcastSecondaryLanguage"), QStringLiteral("")},
    {QStringLiteral("IsPodcastSecondaryLanguageInUse"), QStringLiteral("0")},
    {QStringLiteral("MinimumLengthOfRecordedSong"), QStringLiteral("35")},
    {QStringLiteral("UseMinimumLengthOfRecordedSong"), QStringLiteral("1")},
};

// Takes the base by value, so kAllDefaults stays unchanged. Inserting an existing key replaces its
// value: with LayoutStyle set to List the result still has eight entries, seven of them defaults.
Stored with(Stored base, const Stored& changes)
{
    for (auto it = changes.begin(); it != changes.end(); ++it)
        base.insert(it.key(), it.value());
    return base;
}

QString historyFile()
{
    return Platform::AppFolders::localFolder() + QStringLiteral("/Settings/EpisodeDownloadingHistory.txt");
}

} // namespace

class TestSettingsInitializer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The container is shared by the whole process, so a value left by one row would hide a
    // missing default in the next.
    void init() { Common::SettingsAccess::container().clear(); }

    void defaults_data()
    {
        QTest::addColumn<Stored>("before");
        QTest::addColumn<Stored>("after");
        QTest::newRow("a first start writes every default") << Stored{} << kAllDefaults;
        QTest::newRow("an empty layout style becomes SpacedTiles")
            << Stored{{QStringLiteral("LayoutStyle"), QStringLiteral("")}} << kAllDefaults;
        QTest::newRow("a layout style the user chose stays")
            << Stored{{QStringLiteral("LayoutStyle"), QStringLiteral("List")}}
            << with(kAllDefaults, {{QStringLiteral("LayoutStyle"), QStringLiteral("List")}});
        QTest::newRow("an empty secondary language stays empty, not made anew")
            << Stored{{QStringLiteral("PodcastSecondaryLanguage"), QStringLiteral("")}} << kAllDefaults;
        QTest::newRow("a secondary language the user chose stays")
            << Stored{{QStringLiteral("PodcastSecondaryLanguage"), QStringLiteral("de")}}
            << with(kAllDefaults, {{QStringLiteral("PodcastSecondaryLanguage"), QStringLiteral("de")}});
        QTest::newRow("an empty flag gets its default like every other text")
            << Stored{{QStringLiteral("UseMinimumLengthOfRecordedSong"), QStringLiteral("")},
                      {QStringLiteral("MinimumLengthOfRecordedSong"), QStringLiteral("")}}
            << kAllDefaults;
        QTest::newRow("the user's flag off and length stay")
            << Stored{{QStringLiteral("UseMinimumLengthOfRecordedSong"), QStringLiteral("0")},
                      {QStringLiteral("MinimumLengthOfRecordedSong"), QStringLiteral("90")}}
            << with(kAllDefaults,
                    {{QStringLiteral("UseMinimumLengthOfRecordedSong"), QStringLiteral("0")},
                     {QStringLiteral("MinimumLengthOfRecordedSong"), QStringLiteral("90")}});
    }
    void defaults()
    {
        QFETCH(Stored, before);
        QFETCH(Stored, after);
        auto& settings = Common::SettingsAccess::container();
        for (auto it = before.begin(); it != before.end(); ++it)
            settings.setText(it.key(), it.value());

        SettingsInitializer::InitializeDefaultSettings();

        for (auto it = after.begin(); it != after.end(); ++it) {
            const QString stored = settings.text(it.key());
            // QString compares a null and an empty text as equal. Without this check a missing
            // PodcastSecondaryLanguage would pass as the expected empty one.
            QVERIFY2(!stored.isNull(), qPrintable(it.key()));
            QCOMPARE(stored, it.value());
        }
    }

    // With every setting present the settings file is not written at all.
    void everySettingPresentWritesNothing()
    {
        auto& settings = Common::SettingsAccess::container();
        for (auto it = kAllDefaults.begin(); it != kAllDefaults.end(); ++it)
            settings.setText(it.key(), it.value());
        // This first call and flush put the complete settings on disk, which gives the second call
        // a settled file to be compared with.
        SettingsInitializer::InitializeDefaultSettings();
        QVERIFY(settings.flush());
        const QString file = settings.filePath();
        const QByteArray bytesBefore = [&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // Equal bytes alone would not reveal a rewrite with the same content; the modification
        // time can.
        const QDateTime changedBefore = QFileInfo(file).fileTime(QFileDevice::FileModificationTime);

        SettingsInitializer::InitializeDefaultSettings();
        QVERIFY(settings.flush());

        const QByteArray bytesAfter = [&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        QCOMPARE(bytesAfter, bytesBefore);
        QCOMPARE(QFileInfo(file).fileTime(QFileDevice::FileModificationTime), changedBefore);
    }

    void historyFileIsMadeEmpty()
    {
        // Removed first, so that a file left by an earlier test cannot pass for one made by the
        // call below.
        QFile::remove(historyFile());
        SettingsInitializer::InitializeDefaultFiles();
        QVERIFY(QFileInfo(historyFile()).isFile());
        QCOMPARE(QFileInfo(historyFile()).size(), 0);
    }

    void anExistingHistoryStaysUntouched()
    {
        // Makes the Settings folder when needed; opening a file for writing does not create its
        // parent folder.
        SettingsInitializer::InitializeDefaultFiles();
        const QByteArray history = R"([{"episodeId":"7","state":404}])";
        {
            // The inner scope closes the file, so the history is written out before the
            // initializer meets it.
            QFile file(historyFile());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(history);
        }
        SettingsInitializer::InitializeDefaultFiles();
        QFile file(historyFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), history);
    }

    // A settings folder that cannot be made is no failure of the start: the downloads make it later.
    void anUnmakeableHistoryFolderIsNoFailure()
    {
        const QString folder = Platform::AppFolders::localFolder() + QStringLiteral("/Settings");
        QFile::remove(historyFile());
        QDir(folder).removeRecursively();
        {
            // A regular file now holds the folder's name, so neither the folder nor a file below
            // it can be made.
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        SettingsInitializer::InitializeDefaultFiles();
        QVERIFY(!QFileInfo(historyFile()).exists());
        // Frees the name again, so that later code can create the Settings folder.
        QVERIFY(QFile::remove(folder));
    }
};

CORVANE_TEST_MAIN(TestSettingsInitializer)
#include "tst_SettingsInitializer.moc"
