/*
 * Runs podcast downloads against a local HTTP server and checks the states, texts, file names,
 * tags and history entry that a DownloadSticker leaves behind. A StickerWatch is built on a
 * DownloadService and records what the sticker reports; the test then starts, cancels or
 * reattaches a download, polls until ended() holds and compares the download folder with what it
 * expects. The slots share one folder, one server and, except in reattach(), one service. init()
 * therefore resets the folder, the served bytes and the pacing before each row, while the server's
 * request log keeps growing.
 */
#include "common/files/FolderWorker.h"
#include "controller/downloader/DownloadHelper.h"
#include "controller/downloader/DownloadSticker.h"
#include "platform/net/DownloadService.h"
#include "platform/storage/AppFolders.h"
#include "platform/storage/FutureAccessList.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/Id3Dump.h"
#include "tests/support/RangeFileServer.h"
#include "tests/support/TemporaryHome.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Corvane;
using Common::ShadowDownloaderState;
using Controller::Downloader::DownloadHelper;
using Controller::Downloader::DownloadSticker;
using Platform::DownloadService;
using Platform::DownloadStatus;
using Tests::RangeFileServer;
using Types::Podcast::Episode::BroadcastPodcastEpisodeDownload;

// Initialised before main() runs, so the home is already replaced when the first test asks for a
// folder.
static const QString temporaryHome = Tests::useTemporaryHome();

namespace {

// Stands at the end of a file name while the transfer runs, and is also the media type of the
// history entry of an audio download. The tests compare it as plain text.
const QString kMp3Marker = QStringLiteral("bXAzZG93bmxvYWRpbmc=");

// The first text of a tag frame as python3-mutagen reads it.
QString tagText(const QString& path, const char* frame)
{
    // A missing frame, or one without text, falls through the chain as an undefined value and ends
    // as an empty string, so a comparison with the expected text fails instead of crashing.
    return Tests::Id3Dump::read(path)
        .value(QLatin1String(frame))
        .toObject()
        .value(QStringLiteral("text"))
        .toArray()
        .at(0)
        .toString();
}

// An unreadable file gives an empty array, which can't equal a 32-byte SHA-256, so a missing file
// fails the comparison too.
QByteArray fileSha(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// Follows one sticker: the downloader states its status went through and its status texts.
struct StickerWatch {
    // Shared with the sticker: the sticker is built around this object, and tests read the state
    // from it or, as wearOut() does, set it by hand.
    std::shared_ptr<Types::LivingItems::ControllerStatus> status =
        std::make_shared<Types::LivingItems::ControllerStatus>();
    std::shared_ptr<DownloadSticker> sticker;
    // States in order of arrival, as numbers: 401 downloading, 402 paused, 403 canceled, 404
    // finished, 405 error, 406 tagging. The state held before the handler was added is not in the
    // list.
    QList<int> states;
    QStringList texts;
    int errors = 0;

    // The three handlers capture this, so a watch has to stay where it was built: a copy or a move
    // would leave them writing into the old object.
    explicit StickerWatch(std::shared_ptr<DownloadService> service)
    {
        status->setControllerId(QStringLiteral("episode-uid"));
        sticker = std::make_shared<DownloadSticker>(status, std::move(service));
        // The notice carries only the name of the property, so the value is read back from the
        // status at that moment. Other properties are ignored.
        status->PropertyChanged.add([this](const QString& name) {
            if (name == u"DownloaderStateIndex")
                states.append(int(status->DownloaderStateIndex()));
        });
        sticker->PropertyChanged.add([this](const QString& name) {
            if (name == u"StatusText")
                texts.append(sticker->StatusText());
        });
        sticker->OnEpisodeDownloadingError.add([this](DownloadSticker*) { ++errors; });
    }

    // Asks for both the sticker's own flag and a final state as the last one recorded. A transfer
    // that is over but still being tagged has 406 last and does not count as ended. The isEmpty()
    // test has to come before last(), which must not be called on an empty list.
    bool ended() const
    {
        return sticker->IsFinished() && !states.isEmpty()
            && (states.last() == 403 || states.last() == 404 || states.last() == 405);
    }
};

// The default names give files called "Pod - Ep", which most expectations below rely on. The
// episode UID is the same as the controller ID that StickerWatch sets.
std::shared_ptr<BroadcastPodcastEpisodeDownload> episode(const QString& url, const QString& mediaType,
                                                         const QString& podcast = QStringLiteral("Pod"),
                                                         const QString& name = QStringLiteral("Ep"))
{
    auto item = std::make_shared<BroadcastPodcastEpisodeDownload>();
    item->episodeUID = QStringLiteral("episode-uid");
    item->podcastUID = QStringLiteral("podcast-uid");
    item->podcastName = podcast;
    item->episodeName = name;
    item->mediaType = mediaType;
    item->url = url;
    item->logo = QStringLiteral("");
    item->displayPubDate = QStringLiteral("Mon, 21 Dec 2026");
    return item;
}

} // namespace

// Fixture of the sticker tests. The members are destroyed in reverse order, so the service and the
// server go before m_work, the directory that holds the service's registry file.
class TestDownloadSticker : public QObject {
    Q_OBJECT

private:
    QString m_folder;
    QByteArray m_mp3;
    QTemporaryDir m_work;
    RangeFileServer m_server;
    std::shared_ptr<DownloadService> m_service;

    // Removes plain files only. The names are listed once before the loop, so removing files
    // doesn't disturb the iteration.
    void emptyFolder()
    {
        QDir folder(m_folder);
        for (const QString& name : folder.entryList(QDir::Files))
            folder.remove(name);
    }
    // Sorted by name, so that the result can be compared with a fixed list.
    QStringList files() const { return QDir(m_folder).entryList(QDir::Files, QDir::Name); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void finishedDownloadsAreNamed_data();
    void finishedDownloadsAreNamed();
    void theCallersEpisodeKeepsItsMediaType();
    void cancelDeletesTheFile();
    void failedTransferDeletesTheFile();
    void refusedDownloadLeavesNoFile();
    void namingFailureKeepsTheWholeFile();
    void failedTaggingKeepsTheWholeFile();
    void secondStartOfARunningEpisodeLeavesItAlone();
    void reattach_data();
    void reattach();
    void wearOut_data();
    void wearOut();
    void statusTexts_data();
    void statusTexts();
    void downloadingUids_data();
    void downloadingUids();
};

// Builds what all slots share. If one of the checks fails here, Qt Test skips the test functions.
void TestDownloadSticker::initTestCase()
{
    Common::FolderWorker::CheckForFolderExisting();
    m_folder = Common::FolderWorker().GetFolderForPodcastDownloading(QStringLiteral("podcast"),
                                                                     QStringLiteral("individual"));
    // An empty path would make QDir mean the current directory, and emptyFolder() would then
    // delete the files there.
    QVERIFY(!m_folder.isEmpty());
    const QString mp3 = Tests::AudioFixtures::makeMp3(m_work.path(), Tests::Mp3Spec{.seconds = 2.0});
    QVERIFY(!mp3.isEmpty());
    m_mp3 = Tests::AudioFixtures::readFile(mp3);
    QVERIFY(m_server.start());
    // The quotes belong to the ETag value. reattach() writes the same value into its registry
    // record, so the two have to be changed together.
    m_server.setEtag("\"e\"");
    Platform::DownloadServiceSettings settings;
    // Kept in m_work and not in m_folder, otherwise files() would list it and emptyFolder() would
    // delete it.
    settings.registryFile = m_work.path() + QStringLiteral("/BackgroundTransfers.json");
    settings.allowedRoots = {m_folder};
    m_service = std::make_shared<DownloadService>(settings);
}

// Qt Test calls this before each data row, so every row starts with an empty folder and the real
// MP3 sent without pacing, whatever the row before had set.
void TestDownloadSticker::init()
{
    emptyFolder();
    m_server.setContent(m_mp3);
    m_server.setPacing(0, 0);
}

// Each row gives the names and media type of an episode, the files already in the folder, and the
// name the finished file must get.
void TestDownloadSticker::finishedDownloadsAreNamed_data()
{
    QTest::addColumn<QString>("podcast");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mediaType");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("finalName");

    QTest::newRow("audio") << "Pod"
                           << "Ep"
                           << "audio" << QStringList{} << "Pod - Ep.mp3";
    // Characters that don't fit a file name become underscores, one for one: "a/b" turns into
    // "a_b" and "Why?" into "Why_". The tags keep the original text.
    QTest::newRow("slash and question mark") << "a/b"
                                             << "Why?"
                                             << "audio" << QStringList{} << "a_b - Why_.mp3";
    // The first free number is taken and counting starts at 2: with "Pod - Ep.mp3" present the new
    // file is "Pod - Ep_2.mp3", and with both present it is "Pod - Ep_3.mp3".
    QTest::newRow("second copy") << "Pod"
                                 << "Ep"
                                 << "audio" << QStringList{"Pod - Ep.mp3"} << "Pod - Ep_2.mp3";
    QTest::newRow("third copy") << "Pod"
                                << "Ep"
                                << "audio" << QStringList{"Pod - Ep.mp3", "Pod - Ep_2.mp3"} << "Pod - Ep_3.mp3";
    QTest::newRow("video") << "Pod"
                           << "Ep"
                           << "video" << QStringList{} << "Pod - Ep.mp4";
    // The media type is compared with case: only the exact text "audio" leads to .mp3 and tagging.
    // "Audio", like an empty type, is handled as video.
    QTest::newRow("Audio with a capital") << "Pod"
                                          << "Ep"
                                          << "Audio" << QStringList{} << "Pod - Ep.mp4";
    QTest::newRow("no media type") << "Pod"
                                   << "Ep"
                                   << "" << QStringList{} << "Pod - Ep.mp4";
    // 243 bytes of UTF-8 in all: cut to 199, before the 38th "ü" that would pass 200.
    QTest::newRow("long names cut at a character boundary")
        << QString(60, QChar(0xE9)) << QString(60, QChar(0xFC)) << "audio" << QStringList{}
        << QString(60, QChar(0xE9)) + " - " + QString(38, QChar(0xFC)) + ".mp3";
}

// Takes one download from start to finish and checks the states, texts, final name, content and
// history entry of each row.
void TestDownloadSticker::finishedDownloadsAreNamed()
{
    QFETCH(QString, podcast);
    QFETCH(QString, name);
    QFETCH(QString, mediaType);
    QFETCH(QStringList, existing);
    QFETCH(QString, finalName);
    // Empty files are enough here, because only their names can collide with the new one.
    for (const QString& file : existing) {
        QFile stub(m_folder + u'/' + file);
        QVERIFY(stub.open(QIODevice::WriteOnly));
    }
    // The same exact comparison as the sticker is expected to make, so the "Audio" row takes the
    // video branch of each check below.
    const bool audio = mediaType == u"audio";
    StickerWatch watch(m_service);
    QCoro::waitFor(
        watch.sticker->StartDownload(episode(m_server.url(QStringLiteral("/e.mp3")), mediaType, podcast, name)));
    QTRY_VERIFY_WITH_TIMEOUT(watch.ended(), 20000);

    // Audio passes through tagging (406) between download and finish; anything else goes straight
    // from 401 to 404.
    QCOMPARE(watch.states, (audio ? QList<int>{401, 406, 404} : QList<int>{401, 404}));
    QCOMPARE(watch.texts.first(), QStringLiteral("Downloading"));
    QCOMPARE(watch.texts.last(), QStringLiteral("Completed"));
    QCOMPARE(watch.texts.contains(QStringLiteral("Tegging")), audio);
    // Polled, so the test doesn't depend on the progress reaching 100 before the final state is
    // reported.
    QTRY_COMPARE(watch.sticker->PercentProgress(), 100);
    QStringList expected = existing;
    expected.append(finalName);
    // files() returns sorted names, while the new name was just appended at the end.
    expected.sort();
    QCOMPARE(files(), expected);
    const QString path = m_folder + u'/' + finalName;
    // Tagging changes the bytes of an audio file, so its tags are checked rather than its hash.
    // They must hold the names as given, "Why?" and not "Why_". A video has to arrive byte for
    // byte.
    if (audio) {
        QCOMPARE(tagText(path, "TIT2"), name);
        QCOMPARE(tagText(path, "TPE1"), podcast);
    } else {
        QCOMPARE(fileSha(path), QCryptographicHash::hash(m_mp3, QCryptographicHash::Sha256));
    }
    const auto entry = watch.sticker->HistoryDownloadingItem();
    QVERIFY(entry);
    QCOMPARE(entry->EpisodeMediaType, audio ? kMp3Marker : QStringLiteral("bXA0ZG93bmxvYWRpbmc="));
    QCOMPARE(entry->EpisodeOriginName, name);
    // 36 characters is a GUID with its four hyphens and without braces.
    QCOMPARE(entry->DownloadGuid.size(), 36);
}

// Starts the same episode object twice. If the sticker changed the caller's media type during the
// first run, the second would no longer match "audio" and would end as .mp4 instead of "Pod -
// Ep_2.mp3".
void TestDownloadSticker::theCallersEpisodeKeepsItsMediaType()
{
    const auto item = episode(m_server.url(QStringLiteral("/e.mp3")), QStringLiteral("audio"));
    for (const QString& expected : {QStringLiteral("Pod - Ep.mp3"), QStringLiteral("Pod - Ep_2.mp3")}) {
        StickerWatch watch(m_service);
        QCoro::waitFor(watch.sticker->StartDownload(item));
        QTRY_VERIFY_WITH_TIMEOUT(watch.ended(), 20000);
        QCOMPARE(watch.states.last(), 404);
        QVERIFY(files().contains(expected));
        QCOMPARE(item->mediaType, QStringLiteral("audio"));
    }
}

// The 4 MiB body and the pacing keep the transfer running long enough to see some progress and
// then cancel in the middle.
void TestDownloadSticker::cancelDeletesTheFile()
{
    m_server.setContent(QByteArray(4 * 1024 * 1024, 'x'));
    m_server.setPacing(16 * 1024, 20);
    StickerWatch watch(m_service);
    QCoro::waitFor(
        watch.sticker->StartDownload(episode(m_server.url(QStringLiteral("/e.mp3")), QStringLiteral("audio"))));
    QTRY_VERIFY_WITH_TIMEOUT(watch.sticker->PercentProgress() > 0, 10000);
    // While the transfer runs, the file has the marker after its name and no extension yet.
    QCOMPARE(files(), QStringList{QStringLiteral("Pod - Ep") + kMp3Marker});
    QCoro::waitFor(watch.sticker->CancelDownloadOperation());
    // Must hold as soon as the cancel call has returned, before the final state is waited for.
    QVERIFY(watch.sticker->ReadyToDelete());
    QTRY_VERIFY_WITH_TIMEOUT(watch.ended(), 10000);
    QCOMPARE(watch.states, (QList<int>{401, 403}));
    QCOMPARE(watch.texts.last(), QStringLiteral("Canceled"));
    // Polled, because the file may still be there for a moment after the canceled state has been
    // reported.
    QTRY_VERIFY(files().isEmpty());
}

// The start is accepted, so 401 is reported first; the transfer then fails and the state goes to
// 405 without tagging. The partial file has to disappear.
void TestDownloadSticker::failedTransferDeletesTheFile()
{
    StickerWatch watch(m_service);
    QCoro::waitFor(watch.sticker->StartDownload(
        episode(m_server.url(QString::fromLatin1(RangeFileServer::MissingPath)), QStringLiteral("audio"))));
    QTRY_VERIFY_WITH_TIMEOUT(watch.ended(), 10000);
    QCOMPARE(watch.states, (QList<int>{401, 405}));
    QCOMPARE(watch.texts.last(), QStringLiteral("Error"));
    QTRY_VERIFY(files().isEmpty());
}

// An ftp address is turned down inside StartDownload, so everything is checked right after the
// call, without polling: one error event, the error state, no history entry and no file.
void TestDownloadSticker::refusedDownloadLeavesNoFile()
{
    StickerWatch watch(m_service);
    QCoro::waitFor(
        watch.sticker->StartDownload(episode(QStringLiteral("ftp://127.0.0.1/e.mp3"), QStringLiteral("audio"))));
    QCOMPARE(watch.errors, 1);
    QCOMPARE(watch.status->DownloaderStateIndex(), ShadowDownloaderState::ERROR);
    QVERIFY(!watch.sticker->HistoryDownloadingItem());
    QCOMPARE(files(), QStringList());
}

// Lets the transfer succeed but makes the folder look-up after it fail, and checks that the
// downloaded bytes are kept under an interim name instead of being deleted.
void TestDownloadSticker::namingFailureKeepsTheWholeFile()
{
    // Paced, so that the transfer is still on the wire when the folder goes.
    const QByteArray content(200 * 1000, 'n');
    m_server.setContent(content);
    m_server.setPacing(16 * 1024, 50);
    QTemporaryDir picked;
    Common::FolderWorker::SetPodcastFolder(picked.path());
    const QString moved = m_folder + QStringLiteral(".moved");
    // Runs on every way out, a failed check included, since later tests need m_folder back. The
    // blocking file has to be removed before the folder can be renamed to its place. It is
    // declared after picked, so the default folder is chosen again before the picked one is
    // deleted.
    const auto restore = qScopeGuard([this, moved] {
        QFile::remove(m_folder);
        QDir().rename(moved, m_folder);
        QVERIFY(Common::FolderWorker::ResetPodcastFolder());
    });
    QString token;
    // SetPodcastFolder() doesn't hand over the token here, so it is found by the folder it stands
    // for.
    for (const QString& candidate : Platform::FutureAccessList::instance().tokens()) {
        if (Platform::FutureAccessList::instance().folder(candidate) == picked.path())
            token = candidate;
    }
    QVERIFY(!token.isEmpty());

    StickerWatch watch(m_service);
    QCoro::waitFor(
        watch.sticker->StartDownload(episode(m_server.url(QStringLiteral("/e.mp3")), QStringLiteral("audio"))));
    // The picked folder is forgotten and the default one cannot be made: the look-up after
    // the transfer fails.
    Platform::FutureAccessList::instance().remove(token);
    QVERIFY(QDir().rename(m_folder, moved));
    {
        // A plain file under the folder's name stops the folder from being created again. The
        // inner scope only closes the file.
        QFile blocker(m_folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QTRY_VERIFY_WITH_TIMEOUT(watch.ended(), 20000);
    // The order shows where it broke: the transfer was over and tagging had begun (406) before the
    // error (405).
    QCOMPARE(watch.states, (QList<int>{401, 406, 405}));
    // Both the marker and .mp3 are in the name: the file has got its extension but not its final
    // name.
    const QString kept = picked.path() + QStringLiteral("/Pod - Ep") + kMp3Marker + QStringLiteral(".mp3");
    QCOMPARE(QDir(picked.path()).entryList(QDir::Files), QStringList{QFileInfo(kept).fileName()});
    QCOMPARE(fileSha(kept), QCryptographicHash::hash(content, QCryptographicHash::Sha256));
}

// A tagging failure is not a download failure: the episode still ends as 404 under its final name,
// with the bytes exactly as served.
void TestDownloadSticker::failedTaggingKeepsTheWholeFile()
{
    // No MP3 frame anywhere: the tagger refuses it.
    const QByteArray content(300 * 1000, 'x');
    m_server.setContent(content);
    StickerWatch watch(m_service);
    QCoro::waitFor(
        watch.sticker->StartDownload(episode(m_server.url(QStringLiteral("/e.mp3")), QStringLiteral("audio"))));
    QTRY_VERIFY_WITH_TIMEOUT(watch.ended(), 20000);
    QCOMPARE(watch.states, (QList<int>{401, 406, 404}));
    QCOMPARE(files(), QStringList{QStringLiteral("Pod - Ep.mp3")});
    QCOMPARE(fileSha(m_folder + QStringLiteral("/Pod - Ep.mp3")),
             QCryptographicHash::hash(content, QCryptographicHash::Sha256));
}

// Starts one episode with two stickers. The second must be refused without touching the file or
// the transfer of the first.
void TestDownloadSticker::secondStartOfARunningEpisodeLeavesItAlone()
{
    // Long enough that the first is still on the wire when the second comes.
    const QByteArray content(2 * 1024 * 1024, 'v');
    m_server.setContent(content);
    m_server.setPacing(16 * 1024, 20);
    // The log holds the requests of earlier tests as well, so only the growth from here on is
    // compared.
    const int requestsBefore = m_server.requests().size();
    // Video, because no tags are written to it and the finished file can be compared by hash.
    const auto item = episode(m_server.url(QStringLiteral("/e.mp3")), QStringLiteral("video"));
    StickerWatch first(m_service);
    QCoro::waitFor(first.sticker->StartDownload(item));
    QTRY_VERIFY_WITH_TIMEOUT(first.sticker->PercentProgress() > 0, 10000);
    StickerWatch second(m_service);
    QCoro::waitFor(second.sticker->StartDownload(item));
    QCOMPARE(second.errors, 1);
    QCOMPARE(second.status->DownloaderStateIndex(), ShadowDownloaderState::ERROR);
    QVERIFY(!second.sticker->HistoryDownloadingItem());
    QTRY_VERIFY_WITH_TIMEOUT(first.ended(), 30000);
    QCOMPARE(first.states.last(), 404);
    // One more request in all: the second start sent none, and the first transfer was not begun
    // again.
    QCOMPARE(m_server.requests().size(), requestsBefore + 1);
    QCOMPARE(files(), QStringList{QStringLiteral("Pod - Ep.mp4")});
    QCOMPARE(fileSha(m_folder + QStringLiteral("/Pod - Ep.mp4")),
             QCryptographicHash::hash(content, QCryptographicHash::Sha256));
}

// In the kept column -1 stands for the whole MP3; another number is how many of its bytes are
// already on disk. It has to be smaller than the MP3, or the row would not be a partial download.
void TestDownloadSticker::reattach_data()
{
    QTest::addColumn<bool>("completed");
    QTest::addColumn<int>("kept");
    // Left by a crash after the last byte and before the tag: finished, not thrown away.
    QTest::newRow("completed before the attach") << true << -1;
    QTest::newRow("half done") << false << 20000;
}

// Plays a restart of the program: a file and a registry record are laid down by hand, a new
// service reads them, and a sticker is attached to the download it finds.
void TestDownloadSticker::reattach()
{
    QFETCH(bool, completed);
    QFETCH(int, kept);
    const QString file = m_folder + QStringLiteral("/Pod - Ep") + kMp3Marker;
    {
        QFile partial(file);
        QVERIFY(partial.open(QIODevice::WriteOnly));
        partial.write(kept < 0 ? m_mp3 : m_mp3.left(kept));
    }
    // A registry of its own keeps this record apart from those of m_service.
    QTemporaryDir registryDir;
    Platform::DownloadServiceSettings settings;
    settings.registryFile = registryDir.path() + QStringLiteral("/BackgroundTransfers.json");
    settings.allowedRoots = {m_folder};
    const QString guid = QStringLiteral("0e984725-c51c-4bf4-9960-e1c80e27aba0");
    {
        // As the service wrote it: with the identity of the file it made.
        struct stat info {};
        // Taken after the file has been written and closed, as the device and inode in the record
        // must be those of this very file.
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
        QFile registry(settings.registryFile);
        QVERIFY(registry.open(QIODevice::WriteOnly));
        // The first arg() fills %1 to %3 together, and each later call fills the lowest number
        // left, so their order has to follow the placeholders: bytes done, total, state, device,
        // inode. The file is closed at the end of this block, before the service is built.
        registry.write(
            QStringLiteral(
                R"([{"guid":"%1","url":"%2","file":"%3","bytesDone":%4,"total":%5,"etag":"\"e\"","lastModified":"","state":"%6","device":%7,"inode":%8}])")
                .arg(guid, m_server.url(QStringLiteral("/e.mp3")), file)
                .arg(kept < 0 ? m_mp3.size() : kept)
                .arg(m_mp3.size())
                .arg(completed ? QStringLiteral("completed") : QStringLiteral("running"))
                .arg(quint64(info.st_dev))
                .arg(quint64(info.st_ino))
                .toUtf8());
    }
    auto service = std::make_shared<DownloadService>(settings);
    const auto current = service->GetCurrentDownloads();
    QCOMPARE(current.size(), 1);
    // A record left as running comes back paused by the application, while a completed one stays
    // completed.
    QCOMPARE(current.first()->Progress().Status,
             completed ? DownloadStatus::Completed : DownloadStatus::PausedByApplication);

    auto entry = std::make_shared<Types::LivingItems::DownloadingItem>();
    entry->DownloadGuid = guid;
    entry->EpisodeOriginName = QStringLiteral("Ep");
    entry->PodcastOriginName = QStringLiteral("Pod");
    entry->EpisodeMediaType = kMp3Marker;
    StickerWatch watch(service);
    const int requestsBefore = m_server.requests().size();
    // Attaching is enough to go on: the half-done download is resumed, and the completed one goes
    // on to tagging and naming.
    QCoro::waitFor(watch.sticker->StickToDownloadOperation(current.first(), entry));
    QCOMPARE(watch.texts.first(), completed ? QStringLiteral("Completed") : QStringLiteral("Paused"));
    // Not finished yet: the caller would throw a finished one away.
    QVERIFY(!watch.sticker->IsFinished());
    QTRY_VERIFY_WITH_TIMEOUT(watch.ended(), 20000);
    // Both rows go through the same states; even the completed download reports 401 before it is
    // tagged.
    QCOMPARE(watch.states, (QList<int>{401, 406, 404}));
    QCOMPARE(files(), QStringList{QStringLiteral("Pod - Ep.mp3")});
    QCOMPARE(tagText(m_folder + QStringLiteral("/Pod - Ep.mp3"), "TIT2"), QStringLiteral("Ep"));
    const auto requests = m_server.requests().mid(requestsBefore);
    // The completed file needs nothing from the server. The other asks once for the rest: with
    // 20000 bytes on disk the header is "bytes=20000-".
    QCOMPARE(requests.size(), completed ? 0 : 1);
    if (!completed)
        QCOMPARE(requests.first().header("Range"), "bytes=" + QByteArray::number(kept) + '-');
    // Once finished, the download must also be gone from the service's list, or it would be
    // offered again.
    QVERIFY(service->GetCurrentDownloads().isEmpty());
}

// Only the three final states, 403, 404 and 405, let a sticker be deleted. Tagging (406) is still
// work in progress, although its number is higher.
void TestDownloadSticker::wearOut_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("ready");
    QTest::newRow("inactive") << 400 << false;
    QTest::newRow("downloading") << 401 << false;
    QTest::newRow("paused") << 402 << false;
    QTest::newRow("canceled") << 403 << true;
    QTest::newRow("finished") << 404 << true;
    QTest::newRow("error") << 405 << true;
    QTest::newRow("tagging") << 406 << false;
}

// Sets the state directly, without a download. The second call checks that wearing out twice gives
// the same answer and doesn't toggle it.
void TestDownloadSticker::wearOut()
{
    QFETCH(int, state);
    QFETCH(bool, ready);
    StickerWatch watch(m_service);
    watch.status->setDownloaderStateIndex(ShadowDownloaderState(state));
    watch.sticker->WearOutSticker();
    QCOMPARE(watch.sticker->ReadyToDelete(), ready);
    watch.sticker->WearOutSticker();
    QCOMPARE(watch.sticker->ReadyToDelete(), ready);
}

// All four kinds of pause share one text, and a status without a text of its own gives "Unknown".
void TestDownloadSticker::statusTexts_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::newRow("idle") << 0 << "Connecting";
    QTest::newRow("running") << 1 << "Downloading";
    QTest::newRow("paused by the app") << 2 << "Paused";
    QTest::newRow("paused, costed network") << 3 << "Paused";
    QTest::newRow("paused, no network") << 4 << "Paused";
    QTest::newRow("paused by policy") << 32 << "Paused";
    QTest::newRow("completed") << 5 << "Completed";
    QTest::newRow("canceled") << 6 << "Canceled";
    QTest::newRow("error") << 7 << "Error";
    QTest::newRow("recoverable web error") << 8 << "Unknown";
}

void TestDownloadSticker::statusTexts()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    QCOMPARE(DownloadSticker::GetStatusAsText(DownloadStatus(status)), text);
}

void TestDownloadSticker::downloadingUids_data()
{
    QTest::addColumn<QString>("uid");
    QTest::newRow("plain") << "abc";
    QTest::newRow("empty") << "";
}

// The prefix goes on and comes off again: "abc" becomes "downloader_abc" and then "abc". The last
// check passes a UID without the prefix, which must come back unchanged.
void TestDownloadSticker::downloadingUids()
{
    QFETCH(QString, uid);
    const QString downloading = DownloadHelper::GetDownloadingUidFromCleanUid(uid);
    QCOMPARE(downloading, QStringLiteral("downloader_") + uid);
    QCOMPARE(DownloadHelper::GetCleanUidFromDownloadingUid(downloading), uid);
    QCOMPARE(DownloadHelper::GetCleanUidFromDownloadingUid(uid), uid);
}

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
CORVANE_TEST_MAIN(TestDownloadSticker)

#include "tst_DownloadSticker.moc"
