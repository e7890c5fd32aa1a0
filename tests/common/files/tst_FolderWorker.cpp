/*
 * Checks where FolderWorker puts recordings, podcasts, history and logs, and how it recovers when
 * a chosen folder is gone. A user location lives in two places that must stay in step:
 * ApplicationSettings holds the path and a token, and FutureAccessList maps the token to the
 * folder. Storing a location adds a new token and drops the old one; a lookup that finds the
 * folder unusable resets the location to its default. The tests share both stores and the
 * temporary home, so init empties them first.
 */
#include "common/files/FolderWorker.h"
#include "common/settings/ApplicationSettings.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/FutureAccessList.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <barrier>
#include <thread>
#include <vector>

using Corvane::Common::ApplicationSettings;
using Corvane::Common::FolderWorker;
using Corvane::Platform::AppFolders;
using Corvane::Platform::FutureAccessList;
using Corvane::Platform::SettingsContainer;

// Set up before main, so that no settings, list or library path is taken from the real home.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

QString musicFolder(const QString& name) { return AppFolders::musicLibrary() + u'/' + name; }

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class TestFolderWorker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the tokens or folders of the one before.
    void init()
    {
        SettingsContainer::local().clear();
        for (const QString& token : FutureAccessList::instance().tokens())
            FutureAccessList::instance().remove(token);
        QDir(AppFolders::musicLibrary()).removeRecursively();
        QDir(AppFolders::videosLibrary()).removeRecursively();
        QDir(g_home + QStringLiteral("/picked")).removeRecursively();
    }

    void firstStartMakesTheDefaultFolders()
    {
        // With no location stored, this creates the three default folders and stores each as if it
        // had been chosen.
        FolderWorker::CheckForFolderExisting();
        const QString tracks = musicFolder(QStringLiteral("Corvane Recorded Music"));
        const QString streams = musicFolder(QStringLiteral("Corvane Recorded Streams"));
        const QString podcasts = AppFolders::videosLibrary() + QStringLiteral("/Corvane Podcasts");
        QVERIFY(QFileInfo(tracks).isDir());
        QVERIFY(QFileInfo(streams).isDir());
        QVERIFY(QFileInfo(podcasts).isDir());
        QCOMPARE(ApplicationSettings::LocationRecordedTracks(), tracks);
        QCOMPARE(ApplicationSettings::LocationContinuousRecordings(), streams);
        QCOMPARE(ApplicationSettings::LocationPodcasts(), podcasts);
        QCOMPARE(FutureAccessList::instance().folder(ApplicationSettings::LocationPodcastsToken()), podcasts);
        // One token per location: tracks, streams and podcasts.
        QCOMPARE(FutureAccessList::instance().tokens().size(), 3);
    }

    void resetReusesAnExistingDefaultFolder()
    {
        const QString podcasts = AppFolders::videosLibrary() + QStringLiteral("/Corvane Podcasts");
        QVERIFY(QDir().mkpath(podcasts));
        writeFile(podcasts + QStringLiteral("/episode.mp3"), "audio");
        QVERIFY(FolderWorker::ResetPodcastFolder());
        // The reset adopts the folder that is there, with its content; downloaded episodes survive
        // it.
        QVERIFY(QFile::exists(podcasts + QStringLiteral("/episode.mp3")));
        QCOMPARE(ApplicationSettings::LocationPodcasts(), podcasts);
    }

    void unusablePickedFolderFallsBackToTheDefault_data()
    {
        QTest::addColumn<bool>("replaceByFile");
        QTest::newRow("deleted between runs") << false;
        QTest::newRow("now a file") << true;
    }
    void unusablePickedFolderFallsBackToTheDefault()
    {
        QFETCH(bool, replaceByFile);
        const QString picked = g_home + QStringLiteral("/picked");
        QVERIFY(QDir().mkpath(picked));
        FolderWorker::SetTrackFolder(picked);
        // Kept to prove below that the fallback replaced this token.
        const QString pickedToken = ApplicationSettings::LocationRecordedTracksToken();
        // The words "radio" and "individual" select the track folder; "continual" selects the one
        // for streams.
        QCOMPARE(FolderWorker().GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("individual")), picked);

        QVERIFY(QDir(picked).removeRecursively());
        if (replaceByFile)
            writeFile(picked, "x");
        // The next run reads the list from its file anew.
        const FutureAccessList nextRun(AppFolders::configFolder() + QStringLiteral("/FolderAccess.ini"));
        // A list read from disk no longer resolves the token, whether the path is missing or has
        // become a file.
        QVERIFY(!nextRun.folder(pickedToken));

        // The lookup itself does the repair: it returns the default folder and also stores it, so
        // later calls find a valid location.
        const QString folder = FolderWorker().GetFolderForRecording(QStringLiteral("radio"),
                                                                    QStringLiteral("individual"));
        QCOMPARE(folder, musicFolder(QStringLiteral("Corvane Recorded Music")));
        QCOMPARE(ApplicationSettings::LocationRecordedTracks(), folder);
        QVERIFY(ApplicationSettings::LocationRecordedTracksToken() != pickedToken);
        // The dead token must leave the list too, or unusable entries would pile up.
        QVERIFY(!FutureAccessList::instance().tokens().contains(pickedToken));
        // The cleanup in init removes a folder, not a plain file of that name, which would block
        // mkpath in later tests.
        QFile::remove(picked);
    }

    void storingAgainKeepsOnlyTheNewToken()
    {
        const QString picked = g_home + QStringLiteral("/picked");
        QVERIFY(QDir().mkpath(picked));
        FolderWorker::SetContinuousFolder(picked);
        const QString first = ApplicationSettings::LocationContinuousRecordingsToken();
        FolderWorker::SetContinuousFolder(picked);
        const QString second = ApplicationSettings::LocationContinuousRecordingsToken();
        // Storing the same folder twice still gives a new token, so a token must not be kept
        // across a store.
        QVERIFY(first != second);
        QCOMPARE(FutureAccessList::instance().tokens(), QStringList{second});
        QCOMPARE(FolderWorker().GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("continual")), picked);
    }

    void overlappingStoresLeaveOneToken()
    {
        const QString picked = g_home + QStringLiteral("/picked");
        QVERIFY(QDir().mkpath(picked));
        constexpr int kThreads = 6;
        for (int round = 0; round < 5; ++round) {
            // Holds the threads until all six have started, so that their stores really overlap.
            std::barrier start(kThreads);
            std::vector<std::thread> threads;
            for (int i = 0; i < kThreads; ++i) {
                threads.emplace_back([&, i] {
                    start.arrive_and_wait();
                    // Three threads store the picked folder and three the default one, so either
                    // may win.
                    if (i % 2)
                        FolderWorker::SetTrackFolder(picked);
                    else
                        FolderWorker::ResetTrackFolder();
                });
            }
            for (auto& thread : threads)
                thread.join();
            // Whichever store comes last, its token must be the one in the settings and the sole
            // entry in the list. Adding a token, saving it and removing the old one therefore have
            // to act as one step.
            QCOMPARE(FutureAccessList::instance().tokens(),
                     QStringList{ApplicationSettings::LocationRecordedTracksToken()});
        }
    }

    void wordsThatNameNoFolder_data()
    {
        QTest::addColumn<bool>("podcast");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("format");
        // The words are matched with their letter case.
        QTest::newRow("format in capitals") << false << "radio"
                                            << "INDIVIDUAL";
        // The content word has to suit the method: podcasts have their own lookup, and that one
        // refuses "radio" in turn.
        QTest::newRow("podcast for recording") << false << "podcast"
                                               << "individual";
        QTest::newRow("unknown format") << false << "radio"
                                        << "other";
        QTest::newRow("radio for podcasts") << true << "radio"
                                            << "individual";
        // History exists for recordings but not for podcasts.
        QTest::newRow("podcast history") << true << "podcast"
                                         << "history";
    }
    void wordsThatNameNoFolder()
    {
        QFETCH(bool, podcast);
        QFETCH(QString, content);
        QFETCH(QString, format);
        const FolderWorker worker;
        const QString folder = podcast ? worker.GetFolderForPodcastDownloading(content, format)
                                       : worker.GetFolderForRecording(content, format);
        // Null, not merely empty, is the answer for words that name no folder.
        QVERIFY(folder.isNull());
    }

    void historyFolderIgnoresUserLocations()
    {
        const QString folder = FolderWorker().GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("history"));
        // This folder is fixed inside the music library and is created by the lookup when it is
        // missing.
        QCOMPARE(folder, musicFolder(QStringLiteral("Corvane History")));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(FolderWorker().GetFolderForLogging(), musicFolder(QStringLiteral("Corvane Logs")));
    }

    void podcastsFolderGivesNullWhenTheDefaultFailsToo()
    {
        // A file where the default folder would go: the reset cannot make it.
        QVERIFY(QDir().mkpath(AppFolders::videosLibrary()));
        // init removes this file again together with the videos library.
        writeFile(AppFolders::videosLibrary() + QStringLiteral("/Corvane Podcasts"), "x");
        QVERIFY(FolderWorker()
                    .GetFolderForPodcastDownloading(QStringLiteral("podcast"), QStringLiteral("individual"))
                    .isNull());
        // The explicit reset reports the same failure as false, where the lookup gave null.
        QVERIFY(!FolderWorker::ResetPodcastFolder());
    }

    void historyFileIsOnlyOpened()
    {
        const QString settings = AppFolders::localFolder() + QStringLiteral("/Settings");
        QDir(settings).removeRecursively();
        // Null both when the Settings folder is missing and, further down, when it is there
        // without the file.
        QVERIFY(FolderWorker().GetEpisodeHistoryFile().isNull());
        // The lookup must not create the folder as a side effect.
        QVERIFY(!QFileInfo::exists(settings));
        QVERIFY(QDir().mkpath(settings));
        QVERIFY(FolderWorker().GetEpisodeHistoryFile().isNull());
        writeFile(settings + QStringLiteral("/EpisodeDownloadingHistory.txt"), "[]");
        QCOMPARE(FolderWorker().GetEpisodeHistoryFile(), settings + QStringLiteral("/EpisodeDownloadingHistory.txt"));
    }
};

CORVANE_TEST_MAIN(TestFolderWorker)
#include "tst_FolderWorker.moc"
