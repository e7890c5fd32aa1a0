/*
 * Runs the downloader module from activation to finished file against test servers: the peers'
 * catalogue answers with an episode's details, and a second server sends the media bytes. Results
 * are read from the podcasts folder, the recorded status codes, the history file and the log.
 * Before each test, init() empties the folder, registry and history and builds a new service and
 * new modules; cleanup() takes them down again. Tests of a restart put files, registry and history
 * on disk first, then call newService() and last activate(), since the restore works on what it
 * finds at that moment.
 */
#include "common/files/FolderWorker.h"
#include "controller/downloader/HistoryDownloadingOperator.h"
#include "controller/episode/EpisodeController.h"
#include "platform/net/DownloadOperation.h"
#include "platform/net/DownloadService.h"
#include "platform/storage/AppFolders.h"
#include "tests/helpers/RecordingStatusUpdater.h"
#include "tests/helpers/SwitchPeers.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/Id3Dump.h"
#include "tests/support/RangeFileServer.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/ActivePageModel.h"
#include "viewmodel/FrameNavigatorViewModel.h"
#include "viewmodel/modules/controller/ControllersOperationModule.h"
#include "viewmodel/modules/downloader/DownloaderControllerModule.h"
#include "viewmodel/modules/downloader/EpisodeDownloader.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Corvane;
using Controller::Downloader::HistoryDownloadingOperator;
using Platform::DownloadService;
using Tests::RangeFileServer;
using Tests::SwitchPeers;
using ViewModel::Modules::Controller::ControllersOperationModule;
using ViewModel::Modules::Downloader::DownloaderControllerModule;

// Set during static initialisation, before any test code asks for a folder, so that the history
// and the podcasts folder are looked up in the temporary home.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// Stands both as the media type of a history entry and as the end of the partial file's name in
// restoreAfterARestart(), where the finished file must carry ".mp3" in its place.
const QString kMp3Marker = QStringLiteral("bXAzZG93bmxvYWRpbmc=");

// Lets whole files be compared through 32-byte digests.
QByteArray sha(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }

// A file that cannot be opened gives an empty array, the same as an empty file, so callers compare
// with content that is not empty.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. A failed QVERIFY marks the test as failed but returns from this
// helper only. The bytes are on disk on return, because the QFile closes when it goes out of
// scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The guid ties the entry to a registry entry or to a created operation. The names "Pod" and "Ep"
// give the "Pod - Ep.mp3" that the restore tests expect.
std::shared_ptr<Types::LivingItems::DownloadingItem> entryOf(const QString& guid, const QString& episodeUid)
{
    auto entry = std::make_shared<Types::LivingItems::DownloadingItem>();
    entry->DownloadGuid = guid;
    entry->EpisodeUid = episodeUid;
    entry->EpisodeOriginName = QStringLiteral("Ep");
    entry->PodcastOriginName = QStringLiteral("Pod");
    entry->EpisodeMediaType = kMp3Marker;
    entry->EpisodeCover = QStringLiteral("");
    return entry;
}

// Cast to int because QCOMPARE wants both sides of one type and the expected counts are int
// literals.
int countOf(const QString& text, const QString& part) { return int(text.count(part)); }

} // namespace

class TestDownloaderControllerModule : public QObject {
    Q_OBJECT

    SwitchPeers m_peers;
    RangeFileServer m_files;
    // Holds the registry, the generated MP3 and the "elsewhere" folder; it is removed with the
    // test object, after the service declared below it.
    QTemporaryDir m_work;
    QString m_folder;
    // A folder the service accepts but which is not the podcasts folder, so the module's own limit
    // on deleting can be tested apart from the service's.
    QString m_elsewhere;
    QByteArray m_mp3;
    QByteArray m_video;
    std::shared_ptr<DownloadService> m_service;
    ViewModel::ActivePageModel m_page;
    ViewModel::FrameNavigatorViewModel m_frame;
    Tests::RecordingStatusUpdater m_updates;
    // The module is activated with a reference to these controllers, so they are declared first
    // and outlive it, the same order that cleanup() keeps.
    std::unique_ptr<ControllersOperationModule> m_controllers;
    std::unique_ptr<DownloaderControllerModule> m_module;
    // The file server's counters run on through all tests; these two baselines turn them into
    // counts for one test.
    qint64 m_sentBefore = 0;
    qsizetype m_requestsBefore = 0;

    QString registryFile() const { return m_work.filePath(QStringLiteral("BackgroundTransfers.json")); }

    // A new background service over the registry as it is (the next start of the app).
    void newService()
    {
        // The old service ends before the next one opens the same registry file. After cleanup()
        // this is a second Shutdown() on the same object, so that call has to bear repeating.
        if (m_service)
            m_service->Shutdown();
        Platform::DownloadServiceSettings settings;
        settings.registryFile = registryFile();
        // Both folders are allowed, otherwise discardedDownloads() could not create a download
        // outside the podcasts folder.
        settings.allowedRoots = {m_folder, m_elsewhere};
        m_service = std::make_shared<DownloadService>(settings);
        // activate() passes no service to the module, so the shared one must be replaced before
        // activation.
        DownloadService::setShared(m_service);
    }

    // A registry entry as the service writes it for a file it made.
    QJsonObject registryEntry(const QString& guid, const QString& path, const QString& file, qint64 done, qint64 total,
                              bool completed)
    {
        // Device and inode are taken from the file as it is now, so the file must be written
        // before its entry is built. If stat fails, both stay 0.
        struct stat info {};
        ::stat(QFile::encodeName(file).constData(), &info);
        // The etag is the one initTestCase() gives the file server, so the entry describes the
        // content that is still being served.
        return QJsonObject{
            {QStringLiteral("guid"), guid},
            {QStringLiteral("url"), m_files.url(path)},
            {QStringLiteral("file"), file},
            {QStringLiteral("bytesDone"), done},
            {QStringLiteral("total"), total},
            {QStringLiteral("etag"), QStringLiteral("\"e\"")},
            {QStringLiteral("lastModified"), QStringLiteral("")},
            {QStringLiteral("state"), completed ? QStringLiteral("completed") : QStringLiteral("running")},
            {QStringLiteral("device"), qint64(info.st_dev)},
            {QStringLiteral("inode"), qint64(info.st_ino)}};
    }

    // Replaces the whole registry. Callers follow it with newService(), so that a service starts
    // from these entries.
    void writeRegistry(const QJsonArray& entries) { writeFile(registryFile(), QJsonDocument(entries).toJson()); }

    QString historyFile() const
    {
        return Platform::AppFolders::localFolder() + QStringLiteral("/Settings/EpisodeDownloadingHistory.txt");
    }

    // As an earlier run left it.
    void writeHistory(const QList<std::shared_ptr<Types::LivingItems::DownloadingItem>>& entries)
    {
        // The folder may not exist yet in a new home, and the history file may have been removed
        // by the test before; both are made before the operator is used.
        QDir().mkpath(QFileInfo(historyFile()).absolutePath());
        writeFile(historyFile(), "");
        HistoryDownloadingOperator history;
        history.ClearDownloadingHistoryList();
        for (const auto& entry : entries)
            history.AddReadyDownloadHistoryList(entry);
        // Entries are written in the background. Without this wait a module activated next could
        // read a history that is only partly there.
        history.WaitForHistoryWrites();
    }

    // Reads through a new operator each time, so it shows what has been stored and not the list
    // the module holds. The module's writes arrive late, which is why tests poll this.
    QStringList historyGuids()
    {
        HistoryDownloadingOperator history;
        Tests::awaitTask(history.GetAllActualHistoryDownloading());
        QStringList guids;
        for (const auto& entry : history.HistoryDownloadingList())
            guids.append(entry->DownloadGuid);
        return guids;
    }

    // Returns when the activation task has ended, which does not mean that restored transfers
    // have. init() leaves this call to the tests, so each can first prepare the disk.
    void activate()
    {
        Tests::awaitTask(m_module->ActivateModule(m_page, m_peers.session, m_peers.request, *m_controllers, m_frame,
                                                  m_peers.navigation, &m_updates));
    }

    // Dereferences the module's pointer, so the tests call it only after activate().
    ViewModel::Modules::Downloader::EpisodeDownloader& downloader() { return *m_module->EpisodeDownloader(); }

    // The server's episode: an audio one is tagged and named ".mp3", a video one only named.
    void answerEpisode(const QString& uid, const QString& mediaType)
    {
        // The address ends in "/ep.bin" for every media type, so the ".mp3" or ".mp4" the tests
        // expect cannot come from it. Podcast and episode name give "Show - Episode 7".
        QJsonObject episode{
            {QStringLiteral("TYPES"), QJsonObject{{QStringLiteral("jData.broadcast.podcast.EpisodeDownload"), 1}}},
            {QStringLiteral("TYPE"), 1},
            {QStringLiteral("episodeUID"), uid},
            {QStringLiteral("podcastUID"), QStringLiteral("pc-9")},
            {QStringLiteral("podcastName"), QStringLiteral("Show")},
            {QStringLiteral("episodeName"), QStringLiteral("Episode 7")},
            {QStringLiteral("displayPubDate"), QStringLiteral("1 May 2017")},
            {QStringLiteral("mediaType"), mediaType},
            {QStringLiteral("url"), m_files.url(QStringLiteral("/ep.bin"))},
            {QStringLiteral("logo"), QStringLiteral("")}};
        Tests::HttpTestRoute route;
        route.body = QJsonDocument(episode).toJson(QJsonDocument::Compact);
        // The route holds the session id and the episode uid, so a request for another episode
        // does not get this answer.
        m_peers.catalogue.answer(QStringLiteral("/3.0/") + QLatin1String(SwitchPeers::SessionId)
                                     + QStringLiteral("/broadcastepisode/") + uid + QStringLiteral("/episode"),
                                 route);
    }

    // Folders are listed too, so an unexpected one fails the comparisons and init() can find and
    // remove it.
    QStringList files() const { return QDir(m_folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot); }

    // What the file server sent and was asked since the test began.
    qint64 sentSinceStart() const { return m_files.bytesSent() - m_sentBefore; }
    // Counts requests, not files: a download that was attached or started twice shows here even if
    // the file ends whole.
    qsizetype transfersSinceStart() const { return m_files.requests().size() - m_requestsBefore; }

    // 404 is a downloader state here, not an HTTP status; a download reports it once, at its
    // successful end.
    int finishedUpdates() const { return int(m_updates.downloaderStates().count(404)); }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_peers.start(&error, false), qPrintable(error));
        // Asks for the folder in the same way for all tests; the finished files are expected
        // directly in it.
        m_folder = Common::FolderWorker().GetFolderForPodcastDownloading(QStringLiteral("podcast"),
                                                                         QStringLiteral("individual"));
        QVERIFY(!m_folder.isEmpty());
        m_elsewhere = m_work.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(m_elsewhere));
        const QString mp3 = Tests::AudioFixtures::makeMp3(m_work.path(), Tests::Mp3Spec{.seconds = 2.0});
        QVERIFY(!mp3.isEmpty());
        m_mp3 = Tests::AudioFixtures::readFile(mp3);
        // 320 KiB of random bytes: a lost, repeated or misplaced piece changes the digest, which a
        // regular pattern could hide.
        m_video.resize(320 * 1024);
        for (char& byte : m_video)
            byte = char(QRandomGenerator::global()->bounded(256));
        QVERIFY(m_files.start());
        // Must equal the etag in registryEntry(), or a restored download would describe different
        // content from what is served.
        m_files.setEtag("\"e\"");
    }

    void init()
    {
        QDir folder(m_folder);
        // aFailingDownloadKeepsTheNextInTheRestore() can leave a folder with a file in it, which
        // QDir::remove() cannot take, so folders are removed recursively.
        for (const QString& name : files())
            QFileInfo(folder.filePath(name)).isDir() ? QDir(folder.filePath(name)).removeRecursively()
                                                     : folder.remove(name);
        // The registry goes before newService(), so the new service does not start with the
        // downloads of the test before.
        QFile::remove(registryFile());
        writeHistory({});
        newService();
        // Tests change the content and the pacing on the shared server, so both are set back here.
        m_files.setContent(m_mp3);
        m_files.setPacing(0, 0);
        m_updates.seen.clear();
        m_peers.catalogue.clearRequests();
        // Taken after the service of the test before was shut down, so its traffic is not counted
        // in this test.
        m_sentBefore = m_files.bytesSent();
        m_requestsBefore = m_files.requests().size();
        m_controllers = std::make_unique<ControllersOperationModule>();
        m_controllers->ActivateModule(m_peers.session, m_peers.request, m_peers.navigation);
        m_module = std::make_unique<DownloaderControllerModule>();
    }

    void cleanup()
    {
        // Controllers stop while module and service still exist. Then the module goes before the
        // controllers it was given, and the service is shut down last.
        Tests::awaitTask(m_controllers->StopAllControllers());
        m_module.reset();
        m_controllers.reset();
        m_service->Shutdown();
    }

    void aDownloadEndsTaggedAndLeavesNoTrace()
    {
        answerEpisode(QStringLiteral("ep-7"), QStringLiteral("audio"));
        activate();
        // The await covers only the start; the transfer goes on afterwards, so its end is polled
        // for below.
        Tests::awaitTask(downloader().StartDownloadEpisode(QStringLiteral("ep-7")));
        QCOMPARE(m_peers.requestsTo("/broadcastepisode/ep-7/episode"), 1);
        QTRY_COMPARE_WITH_TIMEOUT(finishedUpdates(), 1, 20000);
        // The whole list is compared, so an extra, missing or reordered state fails the test.
        QCOMPARE(m_updates.downloaderStates(), (QList<int>{401, 406, 404}));
        QCOMPARE(m_updates.seen.first().controllerId, QStringLiteral("ep-7"));
        QCOMPARE(files(), QStringList{QStringLiteral("Show - Episode 7.mp3")});
        // TIT2 is the ID3 title frame; it must hold the episode name from the catalogue, which
        // shows that the file was tagged and not just stored.
        QCOMPARE(Tests::Id3Dump::read(m_folder + QStringLiteral("/Show - Episode 7.mp3"))
                     .value(QStringLiteral("TIT2"))
                     .toObject()
                     .value(QStringLiteral("text"))
                     .toArray()
                     .at(0)
                     .toString(),
                 QStringLiteral("Episode 7"));
        // Its end releases the controller and the history entry.
        QVERIFY(m_controllers->ControllersList().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(historyGuids().isEmpty(), 10000);
    }

    void cancelRemovesThePartialFile()
    {
        m_files.setContent(m_video);
        // Slows the transfer so that the cancel arrives while most of the 320 KiB is still to
        // come.
        m_files.setPacing(8 * 1024, 40);
        answerEpisode(QStringLiteral("ep-7"), QStringLiteral("video"));
        activate();
        Tests::awaitTask(downloader().StartDownloadEpisode(QStringLiteral("ep-7")));
        // More than 16384 of 327680 bytes have been sent, so the cancel meets a transfer that is
        // truly under way.
        QTRY_VERIFY_WITH_TIMEOUT(sentSinceStart() > 16 * 1024, 20000);
        // The entry must be seen first, or the empty history at the end would prove nothing.
        QTRY_COMPARE_WITH_TIMEOUT(historyGuids().size(), 1, 10000);
        Tests::awaitTask(downloader().CancelDownloadEpisode(QStringLiteral("ep-7")));
        // Reads the newest state. Before the first update the index is -1, for which value()
        // returns 0 instead of failing, so the poll simply goes on.
        QTRY_COMPARE_WITH_TIMEOUT(m_updates.downloaderStates().value(m_updates.seen.size() - 1), 403, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(files().isEmpty(), 10000);
        QVERIFY(m_controllers->ControllersList().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(historyGuids().isEmpty(), 10000);
    }

    void cancelWithoutADownloadChangesNothing()
    {
        activate();
        Tests::awaitTask(downloader().CancelDownloadEpisode(QStringLiteral("never")));
        QVERIFY(m_controllers->ControllersList().isEmpty());
        // The cancel must not ask the catalogue about an episode that has no download.
        QVERIFY(m_peers.catalogue.requests().isEmpty());
        QVERIFY(m_updates.seen.isEmpty());
    }

    // The second start of a running episode is refused; the first goes on and ends whole.
    void aSecondStartLeavesTheRunningDownloadAlone()
    {
        m_files.setContent(m_video);
        m_files.setPacing(16 * 1024, 20);
        answerEpisode(QStringLiteral("ep-7"), QStringLiteral("video"));
        activate();
        Tests::awaitTask(downloader().StartDownloadEpisode(QStringLiteral("ep-7")));
        // The first transfer must have begun, so that the second start meets a running download.
        QTRY_VERIFY_WITH_TIMEOUT(sentSinceStart() > 0, 20000);
        Tests::awaitTask(downloader().StartDownloadEpisode(QStringLiteral("ep-7")));
        QTRY_COMPARE_WITH_TIMEOUT(finishedUpdates(), 1, 30000);
        // 405 is the state of the refused start. Only its presence is checked, as its place among
        // the states of the running download does not matter.
        QVERIFY(m_updates.downloaderStates().contains(405));
        QCOMPARE(transfersSinceStart(), 1);
        QCOMPARE(files(), QStringList{QStringLiteral("Show - Episode 7.mp4")});
        // Two writers on one file could leave the right name with wrong bytes, so the content is
        // compared as well.
        QCOMPARE(sha(fileBytes(m_folder + QStringLiteral("/Show - Episode 7.mp4"))), sha(m_video));
        QTRY_VERIFY_WITH_TIMEOUT(m_controllers->ControllersList().isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(historyGuids().isEmpty(), 10000);
    }

    // Activating again while a download runs must not attach it a second time: one transfer,
    // the file whole, one end.
    void activationsDuringADownloadKeepItWhole()
    {
        m_files.setContent(m_video);
        m_files.setPacing(8 * 1024, 25);
        answerEpisode(QStringLiteral("ep-7"), QStringLiteral("video"));
        activate();
        Tests::awaitTask(downloader().StartDownloadEpisode(QStringLiteral("ep-7")));
        QTRY_VERIFY_WITH_TIMEOUT(sentSinceStart() > 16 * 1024, 20000);
        // Two more activations on the same module while bytes are arriving; each runs the restore
        // over a download that already has its controller.
        activate();
        activate();
        QCOMPARE(m_controllers->ControllersList().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(finishedUpdates(), 1, 30000);
        QCOMPARE(transfersSinceStart(), 1);
        QCOMPARE(files(), QStringList{QStringLiteral("Show - Episode 7.mp4")});
        QCOMPARE(sha(fileBytes(m_folder + QStringLiteral("/Show - Episode 7.mp4"))), sha(m_video));
        // Activation must not pass through the start path either, which would report the running
        // episode as refused.
        QVERIFY(!m_updates.downloaderStates().contains(405));
        QVERIFY(m_controllers->ControllersList().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(historyGuids().isEmpty(), 10000);
    }

    void restoreAfterARestart_data()
    {
        QTest::addColumn<bool>("completed");
        // Number of leading bytes already on disk; -1 stands for the whole MP3.
        QTest::addColumn<int>("kept");
        // Path in the entry's address; the server's missing path makes the resumed transfer fail.
        QTest::addColumn<QString>("path");
        // What the podcasts folder must hold in the end; an empty list means that the partial file
        // is gone.
        QTest::addColumn<QStringList>("left");
        QTest::newRow("every byte arrived before the restart: finished and tagged")
            << true << -1 << QStringLiteral("/e.mp3") << QStringList{QStringLiteral("Pod - Ep.mp3")};
        QTest::newRow("half done: goes on from its bytes")
            << false << 20000 << QStringLiteral("/e.mp3") << QStringList{QStringLiteral("Pod - Ep.mp3")};
        QTest::newRow("fails on the re-attach: the partial file goes")
            << false << 20000 << QString::fromLatin1(RangeFileServer::MissingPath) << QStringList{};
    }

    void restoreAfterARestart()
    {
        QFETCH(bool, completed);
        QFETCH(int, kept);
        QFETCH(QString, path);
        QFETCH(QStringList, left);
        const QString file = m_folder + QStringLiteral("/Pod - Ep") + kMp3Marker;
        // Written before registryEntry() below, which reads the file's device and inode.
        writeFile(file, kept < 0 ? m_mp3 : m_mp3.left(kept));
        // The same guid goes into registry and history; it is what joins the stored transfer to
        // its episode.
        const QString guid = QStringLiteral("0e984725-c51c-4bf4-9960-e1c80e27aba0");
        // In the half-done row this says 20000 bytes done of the full MP3 size, state "running";
        // in the first row done equals total and the state is "completed".
        writeRegistry({registryEntry(guid, path, file, kept < 0 ? m_mp3.size() : kept, m_mp3.size(), completed)});
        writeHistory({entryOf(guid, QStringLiteral("ep-1"))});
        // The service from init() began without a registry, so a new one has to load these entries
        // before the module asks for its downloads.
        newService();
        activate();
        QTRY_COMPARE_WITH_TIMEOUT(files(), left, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_controllers->ControllersList().isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(historyGuids().isEmpty(), 10000);
        // The rows that keep a file must end in 404, also the one whose bytes had all arrived
        // before. For the failing row no state is checked.
        if (!left.isEmpty())
            QCOMPARE(m_updates.downloaderStates().last(), 404);
    }

    // A registry entry whose file lies outside the app's folders is never touched: the service
    // drops it, so it holds no download, and the history goes as with an empty list.
    void aHostileRegistryPathIsLeftAlone()
    {
        // A folder of its own, under neither of the two allowed roots.
        QTemporaryDir outside;
        const QString file = outside.filePath(QStringLiteral("precious.bin"));
        writeFile(file, "keep me");
        const QString guid = QStringLiteral("1e984725-c51c-4bf4-9960-e1c80e27aba0");
        // The numbers fit the file: "keep me" is 7 bytes, given as 7 of 100 with the state
        // "running". Only its place speaks against the entry.
        writeRegistry({registryEntry(guid, QStringLiteral("/e.mp3"), file, 7, 100, false)});
        writeHistory({entryOf(guid, QStringLiteral("ep-1"))});
        newService();
        activate();
        QCOMPARE(fileBytes(file), QByteArray("keep me"));
        QVERIFY(m_controllers->ControllersList().isEmpty());
        QVERIFY(m_service->GetCurrentDownloads().isEmpty());
        // The emptied history reaches the file from its writer, a moment after the restore.
        QTRY_VERIFY_WITH_TIMEOUT(historyGuids().isEmpty(), 10000);
    }

    // Downloads the service lists that never ran are discarded with their files, but only
    // files inside the podcasts folder; a missing file is no failure.
    void discardedDownloads_data()
    {
        QTest::addColumn<bool>("inside");
        QTest::addColumn<bool>("present");
        QTest::newRow("its file inside the podcasts folder goes") << true << true;
        QTest::newRow("a missing file is no failure") << true << false;
        QTest::newRow("a file outside the podcasts folder is left") << false << true;
    }

    void discardedDownloads()
    {
        QFETCH(bool, inside);
        QFETCH(bool, present);
        // The service allows both folders, so in the outside row it is the module that must leave
        // the file.
        const QString file = (inside ? m_folder : m_elsewhere) + QStringLiteral("/idle.bin");
        // init() empties only the podcasts folder, so a file left in the other one is removed
        // here.
        QFile::remove(file);
        // Created but never started, so no byte is fetched; the file, where the row wants one, is
        // written by hand.
        const auto operation = m_service->CreateDownload(QUrl(m_files.url(QStringLiteral("/e.mp3"))), file);
        if (present)
            writeFile(file, "partial");
        writeHistory({entryOf(operation->GuidText(), QStringLiteral("ep-1"))});
        const QString logBefore = Tests::appLog();
        activate();
        // True only for the outside row: the inside file is deleted, and the missing one was never
        // there.
        QCOMPARE(QFile::exists(file), present && !inside);
        QTRY_VERIFY_WITH_TIMEOUT(historyGuids().isEmpty(), 10000);
        QVERIFY(m_controllers->ControllersList().isEmpty());
        // The log grows through all tests; cutting off the earlier part leaves the lines of this
        // activation.
        const QString log = Tests::appLog().mid(logBefore.size());
        QCOMPARE(countOf(log, QStringLiteral("GetAllActualDownloadings: EXCEPTION : ")), 0);
        // Leaving a file must be logged exactly once, and the inside rows must not log it.
        QCOMPARE(countOf(log, QStringLiteral("a file outside the podcasts folder is left")), inside ? 0 : 1);
        QFile::remove(file);
    }

    // A download whose file cannot be deleted ends in one log line; the next one is still
    // handled.
    void aFailingDownloadKeepsTheNextInTheRestore()
    {
        const QString stuck = m_folder + QStringLiteral("/stuck.bin");
        // Created while the path is still free; the folder takes its place only afterwards.
        const auto first = m_service->CreateDownload(QUrl(m_files.url(QStringLiteral("/e.mp3"))), stuck);
        // Its file became a folder that a delete of a file cannot take.
        QVERIFY(QDir().mkpath(stuck));
        // A file inside keeps the folder from being removed as an empty one.
        writeFile(stuck + QStringLiteral("/inner"), "x");
        const QString next = m_folder + QStringLiteral("/next.bin");
        const auto second = m_service->CreateDownload(QUrl(m_files.url(QStringLiteral("/e.mp3"))), next);
        writeFile(next, "partial");
        writeHistory(
            {entryOf(first->GuidText(), QStringLiteral("ep-1")), entryOf(second->GuidText(), QStringLiteral("ep-2"))});
        const QString logBefore = Tests::appLog();
        activate();
        const QString log = Tests::appLog().mid(logBefore.size());
        // Exactly one line: the failure is reported, and the second download adds none.
        QCOMPARE(countOf(log, QStringLiteral("GetAllActualDownloadings: EXCEPTION : ")), 1);
        QVERIFY(!QFile::exists(next));
        // The history is emptied of both entries, also the one whose file could not be deleted.
        QTRY_COMPARE_WITH_TIMEOUT(historyGuids(), QStringList{}, 10000);
        QVERIFY(m_controllers->ControllersList().isEmpty());
    }

    // The first start has no history file; the module makes one, so the history is kept.
    void theFirstStartMakesTheHistoryFile()
    {
        // init() has just written this file, so the removal must succeed for the test to start
        // without one.
        QVERIFY(QFile::remove(historyFile()));
        const QString logBefore = Tests::appLog();
        activate();
        QVERIFY(QFileInfo(historyFile()).isFile());
        // Looks for the bare method name, so any log line that carries it fails the test, not just
        // an exception.
        QCOMPARE(countOf(Tests::appLog().mid(logBefore.size()), QStringLiteral("GetAllActualDownloadings")), 0);
    }

    void anEmptyPlatformListEmptiesTheHistory()
    {
        // The service holds no download with this guid, because init() removed the registry before
        // starting it.
        writeHistory({entryOf(QStringLiteral("2e984725-c51c-4bf4-9960-e1c80e27aba0"), QStringLiteral("ep-1"))});
        activate();
        QTRY_VERIFY_WITH_TIMEOUT(historyGuids().isEmpty(), 10000);
        // Dropping a stale entry is silent: no status goes out for its episode.
        QVERIFY(m_updates.seen.isEmpty());
    }

    void anUnreadableHistoryIsLoggedOnce()
    {
        const QString history = historyFile();
        QVERIFY(QFile::remove(history));
        // A folder under the file's name exists but cannot be opened as a file, which makes the
        // history unreadable whatever the user's rights.
        QVERIFY(QDir().mkpath(history));
        const QString logBefore = Tests::appLog();
        activate();
        // The failed restore must not cost the module its downloader.
        QVERIFY(m_module->EpisodeDownloader());
        const QString log = Tests::appLog().mid(logBefore.size());
        QCOMPARE(countOf(log, QStringLiteral("GetAllActualDownloadings: EXCEPTION : ")), 1);
        // The folder has to go, or writeHistory() in the next init() could not open its file at
        // this path.
        QVERIFY(QDir(history).removeRecursively());
    }
};

// The class has Q_OBJECT but is defined in a source file, so the moc output is included below to
// supply its meta-object code.
CORVANE_TEST_MAIN(TestDownloaderControllerModule)

#include "tst_DownloaderControllerModule.moc"
