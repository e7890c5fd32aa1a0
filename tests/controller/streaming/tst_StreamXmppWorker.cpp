/*
 * Exercises a StreamXmppWorker against a real ring recorder, checking which songs it cuts from the
 * stream, which it refuses and what it reports to the catalogue server. A test builds a Rig, sends
 * track events by hand and feeds audio in whole blocks, since work becomes due only once the ring
 * holds enough bytes. It then asks the worker whether anything is due, awaits the action and
 * compares the files, tags, pending counts or server requests that result. Ends and begins travel
 * through revision pools, whereas realignments cut the song files. Settings are process-wide and
 * the catalogue server is shared by the whole class, so both are reset before every test row.
 */
#include "api/events/XmppManager.h"
#include "api/requests/Connector.h"
#include "api/services/AppServices.h"
#include "common/ItemKinds.h"
#include "common/settings/ApplicationSettings.h"
#include "common/tags/ID3Helper.h"
#include "controller/ControllerStatusUpdater.h"
#include "controller/streaming/StreamXmppWorker.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/TestMain.h"
#include "tests/helpers/TrackEvents.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TemporaryHome.h"

#include <QCoroTask>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

using namespace Corvane;
using Common::ApplicationSettings;
using Common::ShadowRecorderState;
using Controller::Streaming::StreamInfoBox;
using Controller::Streaming::StreamObjects;
using Controller::Streaming::StreamRingRecorder;
using Controller::Streaming::StreamXmppWorker;
using Tests::AudioFixtures;
using Tests::FakeCatalogueServer;
using Types::Xmpp::XmppBaseEvent;
using Types::Xmpp::XmppPosition;
using Types::Xmpp::XmppTrackRealignmentEvent;

// Runs during static initialisation, so the temporary home is in place before the test object
// exists or any test reads a setting.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// 128 kbit/s: 16000 bytes a second, one block a second, a one-minute ring of 960,000 bytes.
constexpr int kMetaInt = 16000;
// Equal to kMetaInt by choice: positions written as seconds times kByteRate also fall on block
// borders. Use this one for time and kMetaInt for block sizes.
constexpr int kByteRate = 16000;
constexpr qint64 kRingBytes = 60 * kByteRate;
const QString kStream = QStringLiteral("stream-1");

// Must stay below kStream, because namespace-scope objects in one source file are initialised in
// order of definition.
const Tests::TrackEvents events{kStream};

// The sequence goes into the event as base64 text, so tests can pass raw ring bytes. Without one
// the text is empty and only the byte count gives the position. The length is 0 here; a test that
// needs a length calls TrackEvents::position itself.
std::shared_ptr<XmppPosition> position(qint64 bytecount, const QByteArray& sequence = {})
{
    return Tests::TrackEvents::position(bytecount, 0, QString::fromLatin1(sequence.toBase64()));
}

std::shared_ptr<XmppBaseEvent> begin(const QString& song, qint32 revision, qint64 at, const QString& stream = kStream)
{
    return Tests::TrackEvents{stream}.begin(song, revision, at);
}

std::shared_ptr<XmppBaseEvent> end(const QString& song, qint32 revision, qint64 at, const QString& stream = kStream)
{
    return Tests::TrackEvents{stream}.end(song, revision, at);
}

// The slash in the artist is deliberate: it has to vanish from the file name, giving ACDC-Back,
// yet survive in the tags.
std::shared_ptr<XmppTrackRealignmentEvent> realignment(const QString& song, std::shared_ptr<XmppPosition> from,
                                                       std::shared_ptr<XmppPosition> to)
{
    return events.realignment(song, std::move(from), std::move(to), QStringLiteral("AC/DC"), QStringLiteral("Back"),
                              QStringLiteral("Album"));
}

// The fixed seed makes a shorter result the exact prefix of a longer one, and
// skipsSongsBeyondTheStream relies on that when it looks up a sequence from a 30-second array in a
// 40-second one. Sizes should be multiples of 4, as a remainder of up to three bytes would stay
// zero.
QByteArray randomBytes(qint64 size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(7);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// A ring recorder with its worker, fed by the test block by block, on a one-minute ring.
// trackEvents: where the worker listens; none when the test feeds it by hand.
struct Rig {
    // The box takes its path from folder and the ring takes the box, so the member order below
    // matters. An empty server suits tests that expect no reports; tests that count reports pass
    // the host of m_server.
    explicit Rig(const QString& extension = QStringLiteral(".aac"), const QString& server = QString(),
                 Api::Events::XmppManager* trackEvents = nullptr)
        : box(std::make_shared<StreamInfoBox>(QStringLiteral("sess-1"), server, kStream,
                                              QUuid::createUuid().toString(QUuid::WithoutBraces), extension, kMetaInt,
                                              128000, 1, QStringLiteral("Station"), QString(),
                                              StreamRingParameters::DefaultContinueRecordingSeconds, folder.path())),
          ring(StreamRingRecorder::create(box, std::make_shared<StreamObjects>(), std::make_shared<std::mutex>()))
    {
        // Recording is switched on and awaited before the worker exists, so a test can feed blocks
        // as soon as the constructor returns.
        QCoro::waitFor(ring->SwitchRecordingType(ShadowRecorderState::IDLINGRECORDING));
        worker = StreamXmppWorker::create(box, ring, trackEvents);
        songSubscription = worker->OnSongFileCreated.subscribe([this](const QString& path) {
            std::lock_guard lock(songMutex);
            songs << path;
        });
    }
    // Waits for the recorder to stop while folder still exists; the temporary directory is removed
    // only afterwards, when the members are destroyed.
    ~Rig() { QCoro::waitFor(ring->StopRingRecorder()); }

    using StreamRingParameters = Controller::Streaming::StreamRingParameters;

    // Hands over whole blocks only and keeps the rest for the next call. After 20,000 bytes one
    // block of 16,000 is recorded and 4,000 wait; another 12,000 complete the second block. A test
    // that counts on its last bytes must therefore feed a multiple of kMetaInt.
    void feed(const QByteArray& bytes)
    {
        stream += bytes;
        while (stream.size() - written >= kMetaInt) {
            ring->RecordBytes(stream.mid(written, kMetaInt));
            written += kMetaInt;
        }
    }
    // Delivers the event as a message of its own. Tests that need several events in one message
    // call the worker directly with a list.
    void send(const std::shared_ptr<XmppBaseEvent>& event) { worker->XmppManager_OnMessageStreamReceived({event}); }

    // Runs every due realignment; the songs kept so far.
    QStringList realign()
    {
        // A single check covers one due realignment, so the loop drains them all. A kept song may
        // still be being tagged when the loop ends and then appears in the list later, which is
        // why callers expecting a song wrap this call in QTRY_COMPARE and so run it repeatedly.
        while (worker->CheckForRealignmentActions())
            QCoro::waitFor(worker->MakeRealignmentAction());
        return keptSongs();
    }
    QStringList keptSongs() const
    {
        // Copies the list under the same lock the song handler takes, so a song reported from
        // another thread cannot change it during the copy.
        std::lock_guard lock(songMutex);
        return songs;
    }
    QStringList folderFiles() const { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }
    // What remains in the folder beside the ring file.
    QStringList songFiles() const
    {
        // Only the ring file is taken out, by name. A temporary file or half-written song left
        // behind by a refused cut would still show up and fail the comparison.
        QStringList files = folderFiles();
        files.removeAll(QFileInfo(ring->RingFilePath()).fileName());
        return files;
    }

    // Declared first because box reads its path during construction; for the same reason it is
    // destroyed last, after the worker and the ring.
    QTemporaryDir folder;
    std::shared_ptr<StreamInfoBox> box;
    std::shared_ptr<StreamRingRecorder> ring;
    std::shared_ptr<StreamXmppWorker> worker;
    Platform::EventSubscription songSubscription;
    mutable std::mutex songMutex;
    QStringList songs;
    // Everything fed so far, including bytes already recorded, so an index into it equals a stream
    // position.
    QByteArray stream;
    // How many bytes of stream the ring has received. It grows by kMetaInt at a time and so
    // remains a multiple of it.
    qint64 written = 0;
};

// A body that is not a JSON object yields an empty object, so the comparisons on its fields fail
// instead of the test crashing.
QJsonObject bodyOf(const Tests::CatalogueRequest& request)
{
    return QJsonDocument::fromJson(request.request.body).object();
}

} // namespace

class TestStreamXmppWorker : public QObject {
    Q_OBJECT

    std::optional<Api::AppServices> m_services;
    FakeCatalogueServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        // The server has to be running before it is set as the catalogue. The fallback then
        // answers the cut reports, which have no route of their own, with an empty JSON object.
        QVERIFY(m_server.start());
        Tests::useCatalogue({&m_server});
        Tests::HttpTestRoute ok;
        ok.body = "{}";
        m_server.setFallback(ok);
    }

    // Each case has services of its own: an open gate, an online probe, an unconnected XMPP
    // manager.
    void init()
    {
        m_services.emplace(Tests::catalogueServices());
        Api::Requests::Connector::SetInternetProbe([] { return true; });
        // The length filter is set anew for every row because several tests switch it off or
        // change the minimum, and those values would otherwise carry over. With it on, a song
        // below 35 seconds, or 560,000 bytes, is dropped.
        ApplicationSettings::SetUseMinimumLengthOfRecordedSong(QStringLiteral("1"));
        ApplicationSettings::SetMinimumLengthOfRecordedSong(QStringLiteral("35"));
        // Done last, so that tests counting requests start from zero whatever the server received
        // before.
        m_server.clearRequests();
    }

    // Each Rig is local to its test function and is already gone here, so the services outlive the
    // worker that listens to their manager.
    void cleanup() { m_services.reset(); }

    // The worker hears the manager its owner hands it, and no other: not the app's one when it
    // was given none.
    void listensToTheManagerItIsGiven_data()
    {
        QTest::addColumn<bool>("given");
        QTest::newRow("given the app's manager: paired") << true;
        QTest::newRow("given none: the app's manager is not heard") << false;
    }
    void listensToTheManagerItIsGiven()
    {
        QFETCH(bool, given);
        // Two managers exist at once. The one named other is handed to nobody, so its events must
        // have no effect in either row.
        Api::Events::XmppManager& app = m_services->xmpp();
        Api::Events::XmppManager other;
        Rig rig(QStringLiteral(".aac"), QString(), given ? &app : nullptr);
        int trackEnds = 0;
        auto counted = rig.worker->OnXmppRecordingStateChangedEventCome.subscribe([&] { ++trackEnds; });
        other.OnMessageStreamReceived.raise({begin(QStringLiteral("A"), 6, 1000)});
        other.OnMessageStreamReceived.raise(
            {end(QStringLiteral("A"), 7, 10'000), begin(QStringLiteral("B"), 7, 10'000)});
        // Checked before the app's manager raises anything; otherwise an end heard from the wrong
        // manager could pass for the expected one.
        QCOMPARE(trackEnds, 0);
        app.OnMessageStreamReceived.raise({begin(QStringLiteral("A"), 6, 1000)});
        app.OnMessageStreamReceived.raise({end(QStringLiteral("A"), 7, 10'000), begin(QStringLiteral("B"), 7, 10'000)});
        QCOMPARE(trackEnds, given ? 1 : 0);
        // The worker starts out waiting for a song and stops once it handles an end, so the flag
        // is still set only when nothing was heard.
        QCOMPARE(rig.worker->WaitingFoNextSong(), !given);
    }

    // An end and the next begin share a revision and meet in one pool, whichever comes first.
    void pairsBoundaryEventsInEitherOrder_data()
    {
        QTest::addColumn<bool>("endFirst");
        QTest::newRow("end first") << true;
        QTest::newRow("begin first") << false;
    }
    void pairsBoundaryEventsInEitherOrder()
    {
        // Both orders must lead to the same state, so everything after the branch is shared.
        // Revision 7 joins the end of A to the begin of B, while A's own begin carries revision 6
        // and lands in a different pool.
        QFETCH(bool, endFirst);
        Rig rig;
        int trackEnds = 0;
        auto counted = rig.worker->OnXmppRecordingStateChangedEventCome.subscribe([&] { ++trackEnds; });
        rig.send(begin(QStringLiteral("A"), 6, 1000));
        if (endFirst) {
            rig.send(end(QStringLiteral("A"), 7, 10'000));
            rig.send(begin(QStringLiteral("B"), 7, 10'000));
        } else {
            rig.send(begin(QStringLiteral("B"), 7, 10'000));
            rig.send(end(QStringLiteral("A"), 7, 10'000));
        }
        QCOMPARE(trackEnds, 1);
        QVERIFY(!rig.worker->WaitingFoNextSong());
        // The end lies at 10,000 and its right window is 32,000 bytes, so the pool is due from
        // 42,000 on. Three blocks give 48,000; two would give 32,000 and leave it waiting.
        rig.feed(QByteArray(3 * kMetaInt, '\0'));
        QVERIFY(rig.worker->CheckForEndBeginActions());
        // The check that returned true has already taken the pool out of the waiting ones and
        // holds it as the current item, which is why a second check finds nothing.
        const auto pool = rig.worker->ItemForBeginEndAction();
        QVERIFY(pool && pool->endEvent && pool->beginEvent);
        QCOMPARE(pool->endEvent->songID, QStringLiteral("A"));
        QCOMPARE(pool->beginEvent->songID, QStringLiteral("B"));
        // A's own begin pool waits for an end that never comes; it is never due.
        QVERIFY(!rig.worker->CheckForEndBeginActions());
        // The pool left is the one of revision 6, with A's begin alone. The two cut objects are
        // the songs A and B, which are kept apart from the pools.
        QCOMPARE(rig.worker->Pending().pools, 1);
        QCOMPARE(rig.worker->Pending().cutObjects, 2);
    }

    void dropsEndsWithoutSongAndOtherStreams()
    {
        Rig rig;
        int trackEnds = 0;
        auto counted = rig.worker->OnXmppRecordingStateChangedEventCome.subscribe([&] { ++trackEnds; });
        // Events for another stream must leave the worker untouched: it is still waiting
        // afterwards, and the later count of 1 shows that this end was not announced either.
        rig.send(begin(QStringLiteral("A"), 1, 1000, QStringLiteral("other")));
        rig.send(end(QStringLiteral("A"), 2, 2000, QStringLiteral("other")));
        QVERIFY(rig.worker->WaitingFoNextSong());
        // An end whose song was never begun is still announced and still ends the waiting, but it
        // creates neither a pool nor a cut object.
        rig.send(end(QStringLiteral("unknown"), 3, 2000));
        QCOMPARE(trackEnds, 1);
        QVERIFY(!rig.worker->WaitingFoNextSong());
        // With 48,000 bytes held, a pool for the end at 2000 would be due from 34,000 on, so the
        // failed check means that none was made and not that it is too early.
        rig.feed(QByteArray(3 * kMetaInt, '\0'));
        QVERIFY(!rig.worker->CheckForEndBeginActions());
        QCOMPARE(rig.worker->Pending().pools, 0);
        QCOMPARE(rig.worker->Pending().cutObjects, 0);
    }

    // A pool is due once the whole right window after its end is held; the first made goes first.
    void takesDuePoolsInOrder()
    {
        Rig rig;
        rig.send(begin(QStringLiteral("A"), 1, 0));
        rig.send(begin(QStringLiteral("B"), 2, 0));
        // Both ends sit at the same position but have different revisions, so they form two pools
        // that become due at the same byte. Only the order in which they were made can then decide
        // which comes first.
        rig.send(end(QStringLiteral("A"), 3, 1'000'000));
        rig.send(end(QStringLiteral("B"), 4, 1'000'000));
        auto& parameters = rig.box->RingParameters();
        // The position is set directly instead of feeding a megabyte of audio. The end at
        // 1,000,000 plus the window of 32,000 gives 1,032,000, so this value is one byte short.
        parameters.setCurrentMaxPosition(1'031'999);
        QVERIFY(!rig.worker->CheckForEndBeginActions());
        // A check that finds nothing due also leaves no current item behind.
        QVERIFY(!rig.worker->ItemForBeginEndAction());
        parameters.setCurrentMaxPosition(1'032'000);
        QVERIFY(rig.worker->CheckForEndBeginActions());
        QCOMPARE(rig.worker->ItemForBeginEndAction()->endEvent->songID, QStringLiteral("A"));
        QVERIFY(rig.worker->CheckForEndBeginActions());
        QCOMPARE(rig.worker->ItemForBeginEndAction()->endEvent->songID, QStringLiteral("B"));
    }

    // Length rules and tags of a song cut out of an MP3 ring.
    void keepsOrDropsSongs_data()
    {
        QTest::addColumn<QString>("useMinimum");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("kept");
        QTest::newRow("35.9 s of 35 kept") << "1"
                                           << "35" << 35.9 << true;
        QTest::newRow("34.9 s of 35 dropped") << "1"
                                              << "35" << 34.9 << false;
        QTest::newRow("filter off keeps 10 s") << "0"
                                               << "35" << 10.0 << true;
        // Text that is not a whole number falls back to 35 and not to zero, or this song of 34.9
        // seconds would be kept.
        QTest::newRow("not a number counts as 35") << "1"
                                                   << "abc" << 34.9 << false;
        QTest::newRow("not a number keeps 36 s") << "1"
                                                 << "3.5" << 36.0 << true;
    }
    void keepsOrDropsSongs()
    {
        QFETCH(QString, useMinimum);
        QFETCH(QString, minimum);
        QFETCH(double, seconds);
        QFETCH(bool, kept);
        ApplicationSettings::SetUseMinimumLengthOfRecordedSong(useMinimum);
        ApplicationSettings::SetMinimumLengthOfRecordedSong(minimum);
        QTemporaryDir fixtures;
        const QByteArray mp3 = AudioFixtures::readFile(
            AudioFixtures::makeMp3(fixtures.path(), Tests::Mp3Spec{128, 44100, 2, false, false, 50.0}));
        // The longest row ends at 2 + 36 = 38 seconds, so the fixture must reach well beyond that
        // for every song to be due. At 50 seconds it also fits the one-minute ring whole, and the
        // begin at 2 seconds is still held.
        QVERIFY(mp3.size() > 45 * kByteRate);

        Rig rig(QStringLiteral(".mp3"));
        // Only notices for the radio controller count, since the comparison adds 0 or 1. The
        // counter is atomic so that the handler may run on a different thread from the test.
        std::atomic<int> notices = 0;
        auto noticed = Controller::ControllerStatusUpdater::Instance().OnControllerRequiresAboutNewFile.subscribe(
            [&](Common::ControllerType type, bool) { notices += type == Common::ControllerType::RADIO; });
        rig.feed(mp3);
        const qint64 from = 2 * kByteRate;
        // For 35.9 seconds this is 32,000 + 574,400 = 606,400. The product is cut down to a whole
        // byte, and the same value serves for the event and for the comparison at the end.
        const qint64 to = from + qint64(seconds * kByteRate);
        rig.worker->XmppManager_OnMessageStreamReceived(
            {realignment(QStringLiteral("S"), position(from), position(to))});
        rig.realign();
        // Nothing is tagged for a dropped song, so there is nothing to wait for: the worker is
        // ready, and neither a file nor a notice exists.
        if (!kept) {
            QVERIFY(rig.worker->IsReady());
            QCOMPARE(rig.songFiles(), QStringList());
            QCOMPARE(notices.load(), 0);
            return;
        }
        // The song is reported only after tagging, which may outlast the realignment, hence the
        // wait before its file and tags are read.
        QTRY_COMPARE(rig.keptSongs().size(), 1);
        QCOMPARE(rig.songFiles(), QStringList{QStringLiteral("ACDC-Back.mp3")});
        QCOMPARE(notices.load(), 1);
        const QString song = rig.keptSongs().first();
        const auto tags = QCoro::waitFor(Common::TagsHelper::ID3Helper().ReadTags(song));
        QVERIFY(tags);
        QCOMPARE(tags->Artist, QStringLiteral("AC/DC"));
        QCOMPARE(tags->Title, QStringLiteral("Back"));
        QCOMPARE(tags->Album, QStringLiteral("Album"));
        // The tag sits in front of the audio, so only the tail of the file can be compared with
        // the bytes cut from the ring.
        QVERIFY(AudioFixtures::readFile(song).endsWith(mp3.mid(from, to - from)));
    }

    // A song whose cover is still on its way is already recorded: a stop waits for it.
    void songsFinishedWaitsForTheSongBeingTagged()
    {
        Tests::HttpTestServer covers;
        QVERIFY(covers.start());
        Tests::HttpTestRoute slow;
        // The cover takes 1.5 seconds to arrive, long enough for the stop below to come while the
        // song is still being tagged.
        slow.delayMs = 1500;
        slow.body = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(64, 'p');
        slow.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
        covers.setRoute(QStringLiteral("/cover.png"), slow);
        QTemporaryDir fixtures;
        const QByteArray mp3 = AudioFixtures::readFile(
            AudioFixtures::makeMp3(fixtures.path(), Tests::Mp3Spec{128, 44100, 2, false, false, 50.0}));

        Rig rig(QStringLiteral(".mp3"));
        rig.feed(mp3);
        rig.worker->XmppManager_OnMessageStreamReceived({events.realignment(
            QStringLiteral("S"), position(2 * kByteRate), position(42 * kByteRate), QStringLiteral("AC/DC"),
            QStringLiteral("Back"), QStringLiteral("Album"), covers.url(QStringLiteral("/cover.png")))});
        rig.realign();
        // Stopping the worker must not abandon a song that is already cut. Waiting for
        // SongsFinished has to suffice on its own, so the comparison after it is a plain one
        // without retries.
        rig.worker->StopXmppWorker();
        QCoro::waitFor(rig.worker->SongsFinished());
        QCOMPARE(rig.keptSongs().size(), 1);
        QCOMPARE(rig.songFiles(), QStringList{QStringLiteral("ACDC-Back.mp3")});
        const auto tags = QCoro::waitFor(Common::TagsHelper::ID3Helper().ReadTags(rig.keptSongs().first()));
        QVERIFY(tags);
        QCOMPARE(tags->Title, QStringLiteral("Back"));
    }

    // AAC songs are the ring's bytes as they are; a later song of the same name replaces it.
    void keepsAacUntaggedAndReplacesByName()
    {
        Rig rig;
        const QByteArray bytes = randomBytes(55 * kByteRate);
        rig.feed(bytes);
        rig.worker->XmppManager_OnMessageStreamReceived(
            {realignment(QStringLiteral("S1"), position(kByteRate), position(41 * kByteRate))});
        // The first song must be finished before the second is sent, or the order in which they
        // write the shared file name would be open.
        QTRY_COMPARE(rig.realign().size(), 1);
        rig.worker->XmppManager_OnMessageStreamReceived(
            {realignment(QStringLiteral("S2"), position(5 * kByteRate), position(50 * kByteRate))});
        // Two songs have been reported although one file remains, because both are named
        // ACDC-Back.aac. The content compared below is that of S2, 45 seconds from second 5.
        QTRY_COMPARE(rig.realign().size(), 2);
        QCOMPARE(rig.songFiles(), QStringList{QStringLiteral("ACDC-Back.aac")});
        // An exact comparison and not one of the tail: any tag written into an AAC file would fail
        // it.
        QCOMPARE(AudioFixtures::readFile(rig.keptSongs().last()), bytes.mid(5 * kByteRate, 45 * kByteRate));
    }

    // A begin given by its byte sequence is searched in the ring from five seconds before the
    // begin the server first reported.
    void findsBeginBySequence_data()
    {
        QTest::addColumn<qint64>("reportedBegin");
        QTest::addColumn<qint64>("sequenceAt");
        QTest::addColumn<qint64>("expectedBegin");
        const qint64 reported = 10 * kByteRate;
        // The reported begin is 160,000, so the search starts at 80,000. In the first row the
        // sequence covers 95,968 to 96,032 and crosses the end of the first block at 96,000; the
        // second block starts at 95,936 and so contains it whole.
        const qint64 start = reported - 5 * kByteRate;
        // Blocks of metaInt bytes are searched, each starting 64 bytes before the last one ended.
        QTest::newRow("across two search blocks") << reported << start + kMetaInt - 32 << start + kMetaInt - 32;
        QTest::newRow("in the first block") << reported << start + 100 << start + 100;
        // The reported begin is 48,000, and five seconds earlier would be -32,000, so the search
        // starts at 0 instead.
        QTest::newRow("search from the ring start") << qint64(3 * kByteRate) << qint64(5000) << qint64(5000);
        // The end is a byte count here: the search still reaches a block past the reported begin.
        QTest::newRow("just before the reported begin") << reported << reported - 7200 << reported - 7200;
        // The sequence covers 175,800 to 175,864, just inside the last searched block, which ends
        // at 160,000 + 16,000 = 176,000.
        QTest::newRow("one block past the reported begin")
            << reported << reported + kMetaInt - 200 << reported + kMetaInt - 200;
        // The sequence lies at 192,000, past the searched span, so it is not found and the song
        // starts at the reported begin instead of being lost.
        QTest::newRow("beyond the searched span") << reported << start + 7 * kMetaInt << reported;
    }
    void findsBeginBySequence()
    {
        QFETCH(qint64, reportedBegin);
        QFETCH(qint64, sequenceAt);
        QFETCH(qint64, expectedBegin);
        // Needed because a begin at 160,000 and an end at 640,000 make a song of 30 seconds, which
        // the default minimum would drop.
        ApplicationSettings::SetUseMinimumLengthOfRecordedSong(QStringLiteral("0"));
        Rig rig;
        // Random content makes a 64-byte sequence practically unique. In silence or a repeating
        // pattern the search would stop at the first match, wherever that is.
        const QByteArray bytes = randomBytes(50 * kByteRate);
        rig.feed(bytes);
        // This begin has to arrive before the realignment, as it supplies the position around
        // which the sequence is searched. The byte count of 0 sent along with the sequence is not
        // taken as the begin.
        rig.send(begin(QStringLiteral("S"), 1, reportedBegin));
        const qint64 songEnd = 40 * kByteRate;
        rig.worker->XmppManager_OnMessageStreamReceived(
            {realignment(QStringLiteral("S"), position(0, bytes.mid(sequenceAt, 64)), position(songEnd))});
        QTRY_COMPARE(rig.realign().size(), 1);
        QCOMPARE(AudioFixtures::readFile(rig.keptSongs().first()), bytes.mid(expectedBegin, songEnd - expectedBegin));
    }

    // Positions the ring does not hold, or that make no song, leave no file behind.
    void refusesWhatTheRingCannotGive_data()
    {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<QByteArray>("sequence");
        QTest::newRow("begin behind the ring") << qint64(100'000) << qint64(1'000'000) << QByteArray();
        // The ring will hold 160,000 to 1,120,000, so this end is still to come and the
        // realignment is not due. The other rows are due and must be refused when the action runs.
        QTest::newRow("end ahead of the ring") << qint64(300'000) << qint64(1'200'000) << QByteArray();
        QTest::newRow("end before begin") << qint64(900'000) << qint64(800'000) << QByteArray();
        // The search moves on by metaInt minus the pattern's length: such a pattern never would.
        QTest::newRow("sequence of a whole block") << qint64(0) << qint64(1'000'000) << QByteArray(kMetaInt, 'x');
    }
    void refusesWhatTheRingCannotGive()
    {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(QByteArray, sequence);
        // With the length filter off, a missing file can only be due to the positions and not to a
        // short song.
        ApplicationSettings::SetUseMinimumLengthOfRecordedSong(QStringLiteral("0"));
        Rig rig;
        rig.feed(randomBytes(70 * kByteRate));
        // 70 seconds went into a ring of 60, so the first 10 have been overwritten and the lowest
        // position held is 160,000.
        QCOMPARE(rig.box->RingParameters().CurrentMinPosition(), 10 * kByteRate);
        rig.send(begin(QStringLiteral("S"), 1, 400'000));
        rig.worker->XmppManager_OnMessageStreamReceived(
            {realignment(QStringLiteral("S"), position(from, sequence), position(to))});
        if (to <= rig.box->RingParameters().CurrentMaxPosition())
            QVERIFY(rig.worker->CheckForRealignmentActions());
        // Called even when nothing is due. Without a current item it must finish, leave the worker
        // ready and write nothing.
        QCoro::waitFor(rig.worker->MakeRealignmentAction());
        QVERIFY(rig.worker->IsReady());
        QCOMPARE(rig.songFiles(), QStringList());
        QCOMPARE(rig.keptSongs(), QStringList());
    }

    // Server positions whose sums or differences leave 64 bits, or that lie outside the ring,
    // are skipped with a diagnostic line; nothing larger than the ring is written and the next
    // song is cut as usual.
    void skipsSongsBeyondTheStream_data()
    {
        QTest::addColumn<qint64>("reportedBegin");
        QTest::addColumn<qint64>("from");
        QTest::addColumn<QByteArray>("fromSequence");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<QString>("diagnostic");
        // Where the end position is 0, the end is the begin plus the length. From 32,000 a length
        // of 2^63-1 does not fit into 64 bits, whereas from -2^63 the same length gives -1, which
        // does fit but lies outside the ring. The two diagnostics tell these cases apart.
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();
        const QString beyond = QStringLiteral("Song end beyond any stream position");
        const QString outside = QStringLiteral("Song outside the ring");
        const QByteArray absent(64, 'Z');
        // Equals the bytes at 32,000 of the longer stream fed by the test, because randomBytes
        // uses a fixed seed. The reported begin of 48,000 lets the search start at 0 and find it.
        const QByteArray held = randomBytes(30 * kByteRate).mid(2 * kByteRate, 64);
        QTest::newRow("begin held, length 2^63-1")
            << qint64(0) << qint64(32000) << QByteArray() << qint64(0) << max << beyond;
        QTest::newRow("begin 2^63-1, length 1") << qint64(0) << max << QByteArray() << qint64(0) << qint64(1) << beyond;
        QTest::newRow("begin 2^63-1, end -2^63") << qint64(0) << max << QByteArray() << min << qint64(0) << outside;
        QTest::newRow("negative begin, end held")
            << qint64(0) << qint64(-32000) << QByteArray() << qint64(320000) << qint64(0) << outside;
        QTest::newRow("searched from -2^63, length 2^63-1")
            << min << qint64(0) << absent << qint64(0) << max << outside;
        QTest::newRow("searched from 2^63-1, length 2^63-1")
            << max << qint64(0) << absent << qint64(0) << max << beyond;
        QTest::newRow("found by sequence, length 2^63-1")
            << qint64(3 * kByteRate) << qint64(0) << held << qint64(0) << max << beyond;
        // The end can never be reached by the ring, so the realignment remains pending and no
        // diagnostic line is expected.
        QTest::newRow("end 2^63-1, never due")
            << qint64(0) << qint64(32000) << QByteArray() << max << qint64(0) << QString();
    }
    void skipsSongsBeyondTheStream()
    {
        QFETCH(qint64, reportedBegin);
        QFETCH(qint64, from);
        QFETCH(QByteArray, fromSequence);
        QFETCH(qint64, to);
        QFETCH(qint64, length);
        QFETCH(QString, diagnostic);
        ApplicationSettings::SetUseMinimumLengthOfRecordedSong(QStringLiteral("0"));
        Rig rig;
        const QByteArray bytes = randomBytes(40 * kByteRate);
        // Only 30 of the 40 seconds go in now; the rest follows after the refused song, to show
        // that recording continues.
        rig.feed(bytes.first(30 * kByteRate));
        rig.send(begin(QStringLiteral("S"), 1, reportedBegin));
        // Capturing starts after the begin was sent and stops right after the realignment, so only
        // lines from that step are counted.
        Tests::DiagnosticCapture diagnostics;
        rig.worker->XmppManager_OnMessageStreamReceived(
            {realignment(QStringLiteral("S"), position(from, fromSequence), Tests::TrackEvents::position(to, length))});
        QCOMPARE(rig.realign(), QStringList());
        diagnostics.stop();
        QVERIFY(rig.worker->IsReady());
        QCOMPARE(rig.songFiles(), QStringList());
        const QStringList lines = diagnostics.shortTexts().filter(QStringLiteral("skipped"));
        if (diagnostic.isEmpty())
            QVERIFY2(lines.isEmpty(), qPrintable(lines.join(u'\n')));
        else
            QVERIFY2(lines.size() == 1 && lines.first().startsWith(diagnostic), qPrintable(lines.join(u'\n')));
        // This listing includes the ring file, which may take up to 960,000 bytes itself. A length
        // accepted by mistake would show up as a larger file.
        for (const QFileInfo& file : QDir(rig.folder.path()).entryInfoList(QDir::Files))
            QVERIFY(file.size() <= kRingBytes);

        // Recording goes on: the next song is cut out whole.
        rig.feed(bytes.sliced(30 * kByteRate));
        // In the row that is never due, the realignment of S is still pending here and must not
        // hold up T. The ring has received 40 seconds in all, so T's begin at second 2 is still
        // held.
        rig.worker->XmppManager_OnMessageStreamReceived(
            {realignment(QStringLiteral("T"), position(2 * kByteRate), position(38 * kByteRate))});
        QTRY_COMPARE(rig.realign().size(), 1);
        QCOMPARE(AudioFixtures::readFile(rig.keptSongs().first()), bytes.mid(2 * kByteRate, 36 * kByteRate));
    }

    // A boundary whose search window leaves 64 bits is never searched nor reported.
    void skipsBoundariesBeyondTheStream_data()
    {
        QTest::addColumn<qint64>("at");
        QTest::newRow("end 2^63-1") << std::numeric_limits<qint64>::max();
        QTest::newRow("end -2^63") << std::numeric_limits<qint64>::min();
        // Adding the right window of 32,000 gives exactly 2^63-1, the largest value that fits. The
        // sum is valid here, yet no ring gets that far.
        QTest::newRow("end 2^63-1 minus the right window") << std::numeric_limits<qint64>::max() - 32000;
    }
    void skipsBoundariesBeyondTheStream()
    {
        QFETCH(qint64, at);
        // Real audio, so that any window cut out of the ring would be searched and reported.
        QTemporaryDir fixtures;
        const QByteArray mp3 = AudioFixtures::readFile(AudioFixtures::makeToneSilenceTone(fixtures.path(), 4, 1.3, 4));
        QVERIFY(!mp3.isEmpty());
        // The server's host is passed so that a report sent by mistake would arrive there and be
        // counted.
        Rig rig(QStringLiteral(".mp3"), m_server.host());
        rig.send(begin(QStringLiteral("A"), 1, 0));
        rig.send(end(QStringLiteral("A"), 2, at));
        rig.send(begin(QStringLiteral("B"), 2, at));
        rig.feed(mp3);
        // Takes whatever the worker considers due, possibly nothing. Either way no request may
        // have been sent and no file left behind.
        while (rig.worker->CheckForEndBeginActions())
            QCoro::waitFor(rig.worker->MakeEndBeginAction());
        QVERIFY(rig.worker->IsReady());
        QCOMPARE(m_server.requests().size(), 0);
        QCOMPARE(rig.songFiles(), QStringList());
    }

    // A realignment without track tags keeps its song, named and tagged from what it has.
    void keepsSongsWithoutTrackTags_data()
    {
        QTest::addColumn<bool>("withTags");
        QTest::addColumn<QString>("artist");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("namePattern");
        // The fallback name is the station, then the date and the time, so only its shape can be
        // checked. Both anchors are needed to reject a name with anything added to it.
        const QString stationAndTime = QStringLiteral("^Station_\\d\\d_\\d\\d_\\d{4}_\\d\\d-\\d\\d-\\d\\d\\.mp3$");
        QTest::newRow("no track tags") << false << QString() << QString() << stationAndTime;
        QTest::newRow("tags without artist and title") << true << QString() << QString() << stationAndTime;
        QTest::newRow("empty artist and title") << true << QStringLiteral("") << QStringLiteral("") << stationAndTime;
        // The name is judged after cleaning: the two slashes vanish, nothing is left and the
        // station name steps in. The tag still keeps the artist as it was sent.
        QTest::newRow("artist that cleans to nothing") << true << QStringLiteral("//") << QString() << stationAndTime;
        QTest::newRow("artist only") << true << QStringLiteral("AC/DC") << QString() << QStringLiteral("^ACDC\\.mp3$");
        QTest::newRow("title only") << true << QString() << QStringLiteral("Back") << QStringLiteral("^Back\\.mp3$");
    }
    void keepsSongsWithoutTrackTags()
    {
        QFETCH(bool, withTags);
        QFETCH(QString, artist);
        QFETCH(QString, title);
        QFETCH(QString, namePattern);
        QTemporaryDir fixtures;
        const QByteArray mp3 = AudioFixtures::readFile(
            AudioFixtures::makeMp3(fixtures.path(), Tests::Mp3Spec{128, 44100, 2, false, false, 45.0}));
        Rig rig(QStringLiteral(".mp3"));
        rig.feed(mp3);
        // The song lasts 38 seconds and so passes the minimum of 35 that init sets. Artist and
        // title may be null here, which differs from the row with empty texts.
        auto event = events.realignment(QStringLiteral("S"), position(2 * kByteRate), position(40 * kByteRate), artist,
                                        title);
        if (!withTags)
            event->trackTags.reset();
        rig.worker->XmppManager_OnMessageStreamReceived({event});
        QTRY_COMPARE(rig.realign().size(), 1);
        const QString song = rig.keptSongs().first();
        QVERIFY2(QRegularExpression(namePattern).match(QFileInfo(song).fileName()).hasMatch(), qPrintable(song));
        QVERIFY(AudioFixtures::readFile(song).endsWith(mp3.mid(2 * kByteRate, 38 * kByteRate)));
        const auto tags = QCoro::waitFor(Common::TagsHelper::ID3Helper().ReadTags(song));
        QVERIFY(tags);
        // An artist the event did not give reads back as an empty text; neither the station nor
        // the file name is put in its place.
        QCOMPARE(tags->Artist, artist.isNull() ? QStringLiteral("") : artist);
        QCOMPARE(tags->Title, title.isNull() ? QStringLiteral("") : title);
        QCOMPARE(tags->FileTakenFromResource, QStringLiteral("Station"));
    }

    // What lies wholly behind the ring is dropped; an unfinished song waits a whole ring longer
    // for its end.
    void prunesWhatLeftTheRing()
    {
        Rig rig;
        // This song gets no end in the whole test. Its cut object is the one that has to outlast
        // the others.
        rig.send(begin(QStringLiteral("open"), 1, 10'000));
        rig.send(begin(QStringLiteral("done"), 2, 20'000));
        rig.send(end(QStringLiteral("done"), 3, 200'000));
        rig.worker->XmppManager_OnMessageStreamReceived(
            {realignment(QStringLiteral("done"), position(0), position(0)),
             realignment(QStringLiteral("gone"), position(30'000), position(400'000))});
        // 320,000 bytes are enough for the end of "done", which is due from 200,000 + 32,000 =
        // 232,000 on.
        rig.feed(QByteArray(20 * kMetaInt, '\0'));
        QVERIFY(rig.worker->CheckForEndBeginActions());
        // The ring has moved past everything but the unfinished song.
        rig.feed(QByteArray(60 * kMetaInt, '\0'));
        // 1,280,000 bytes have gone in, so the ring now starts at 320,000. "done" ended at
        // 200,000, and "gone" began at 30,000 and can no longer be cut whole. "open" stays
        // although its begin at 10,000 has left the ring, since its end may still come.
        QVERIFY(!rig.worker->CheckForEndBeginActions());
        auto pending = rig.worker->Pending();
        QCOMPARE(pending.realignments, 0);
        QCOMPARE(pending.pools, 0);
        QCOMPARE(pending.cutObjects, 1);
        // One more full ring moves its start to 1,280,000, more than a ring's length past the
        // begin of "open", which is then given up.
        rig.feed(QByteArray(kRingBytes, '\0'));
        QVERIFY(!rig.worker->CheckForEndBeginActions());
        pending = rig.worker->Pending();
        QCOMPARE(pending.cutObjects, 0);
        // The value -1 stands for nothing pending, since 0 would be a valid position.
        QCOMPARE(pending.lowestPosition, qint64(-1));
    }

    // The cut moves into the quietest second of the window and both reports carry it.
    void reportsCutInTheQuietestSecond_data()
    {
        QTest::addColumn<double>("endSeconds");
        QTest::addColumn<bool>("withBegin");
        QTest::addColumn<qint64>("expectedShift");
        QTest::addColumn<int>("reports");
        // Silence from 10 s to 11.3 s. Reported at 11.15 s the window's second 1 is silent
        // (the cut moves a second back); at 10.15 s second 2 is (it stays).
        QTest::newRow("second 1 moves the cut") << 11.15 << true << qint64(-kByteRate) << 2;
        // The window reaches two seconds back from the reported point and seconds count from 0, so
        // second 2 starts exactly at that point and choosing it means no shift. Here it runs from
        // 10.15 to 11.15 and lies wholly within the silence.
        QTest::newRow("second 2 keeps it") << 10.15 << true << qint64(0) << 2;
        QTest::newRow("end without begin") << 11.15 << false << qint64(-kByteRate) << 1;
        // With the padding the point is 24,000, and two seconds earlier would be -8000. The window
        // cannot be cut, so nothing is reported and the expected shift goes unused.
        QTest::newRow("window before the ring") << 0.5 << true << qint64(0) << 0;
    }
    void reportsCutInTheQuietestSecond()
    {
        QFETCH(double, endSeconds);
        QFETCH(bool, withBegin);
        QFETCH(qint64, expectedShift);
        QFETCH(int, reports);
        QTemporaryDir fixtures;
        const QByteArray mp3 = AudioFixtures::readFile(
            AudioFixtures::makeToneSilenceTone(fixtures.path(), 10, 1.3, 10));
        QVERIFY(!mp3.isEmpty());
        Rig rig(QStringLiteral(".mp3"), m_server.host());
        // The first second of the ring is padding, so that a window can start before it.
        QByteArray stream(kByteRate, '\0');
        stream += mp3;
        // Positions count from the start of the ring, so the padding second is added. For 11.15
        // this is 16,000 + 178,400 = 194,400, and the cut one second back is expected at 178,400.
        const qint64 point = kByteRate + qint64(endSeconds * kByteRate);
        rig.send(begin(QStringLiteral("A"), 1, 0));
        rig.send(end(QStringLiteral("A"), 2, point));
        // It shares revision 2 with the end of A, so both are one pool and one search of the
        // window serves both reports.
        if (withBegin)
            rig.send(begin(QStringLiteral("B"), 2, point));
        rig.feed(stream);
        QVERIFY(rig.worker->CheckForEndBeginActions());
        // The reports are sent within this action, so once it has been awaited the server's list
        // is complete and can be read without retries.
        QCoro::waitFor(rig.worker->MakeEndBeginAction());
        QVERIFY(rig.worker->IsReady());
        const QList<Tests::CatalogueRequest> seen = m_server.requests();
        QCOMPARE(seen.size(), reports);
        // The order of both lists is part of the check: the end of A is reported first, then the
        // begin of B. The row without a begin reads only the first entry of each.
        const QList<QByteArray> endpoints{"trackcutend", "trackcutbegin"};
        const QStringList songs{QStringLiteral("A"), QStringLiteral("B")};
        for (int i = 0; i < reports; ++i) {
            QVERIFY2(seen.at(i).path.endsWith("/broadcaststream/" + kStream.toLatin1() + "/" + endpoints.at(i)),
                     seen.at(i).path.constData());
            const QJsonObject body = bodyOf(seen.at(i));
            QCOMPARE(body.value(u"songID").toString(), songs.at(i));
            // A missing or non-numeric level reads as -1 and fails. The exact level depends on the
            // audio and is left open.
            QVERIFY(body.value(u"silenceQualityThresholdLevel").toInt(-1) >= 0);
            const QJsonObject at = body.value(u"position").toObject();
            // Both reports carry the same byte count, sent as text; a JSON number would read as an
            // empty string here. Only their sequences differ: for a cut at 178,400 the end takes
            // the bytes from there and the begin those from 178,464.
            QCOMPARE(at.value(u"bytecount").toString(), QString::number(point + expectedShift));
            // The sequence is the 64 ring bytes at the cut for the end, the next 64 for the begin.
            const qint64 cut = point + expectedShift;
            QCOMPARE(QByteArray::fromBase64(at.value(u"characteristicSequence").toString().toLatin1()),
                     stream.mid(cut + 64 * i, 64));
        }
    }
};

// The test class is defined in a source file and not in a header, so the code moc generates for it
// has to be included below the class.
CORVANE_TEST_MAIN(TestStreamXmppWorker)
#include "tst_StreamXmppWorker.moc"
