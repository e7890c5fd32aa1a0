// A day of radio in minutes: a 128 kbit/s MP3 station from a loopback source that does not pace,
// through the stream controller's reader, ring and song cutter, with the server's track events
// and realignments fed to the cutter as the stream goes by. Every song must come out cut where
// the silence is, with its bytes and tags; nothing may pile up, leak memory or file handles.
//
// The source is unpaced but metered: it waits only where the server would have answered, so
// the events keep step with the stream however fast it runs. The first half hour fills the
// ring, whose positions then move on to just below 2^32, so that a day crosses it; songs are
// cut from then on. CORVANE_SOAK_HOURS sets the stream hours (default 2); one more hour
// without events follows, after which nothing may be left pending. `make soak` runs 24.
#include "api/events/XmppManager.h"
#include "api/requests/Connector.h"
#include "common/ControllerStates.h"
#include "common/tags/ID3Helper.h"
#include "controller/stream/StreamController.h"
#include "controller/streaming/RecorderModule.h"
#include "controller/streaming/StreamXmppWorker.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/controller/stream/RecordingReports.h"
#include "tests/helpers/TestMain.h"
#include "tests/helpers/TrackEvents.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/Id3Dump.h"
#include "tests/support/ScriptedStreamServer.h"
#include "tests/support/TemporaryHome.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"
#include "types/Xmpp/XmppTrackBeginEvent.h"
#include "types/Xmpp/XmppTrackEndEvent.h"
#include "types/Xmpp/XmppTrackRealignmentEvent.h"

#include <QCoroTask>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <algorithm>
#include <memory>

#include <malloc.h>

using namespace Corvane;
using Common::ShadowRecorderState;
using Controller::Stream::ReaderModule;
using Controller::Stream::StreamController;
using Controller::Streaming::StreamRingParameters;
using Controller::Streaming::StreamXmppWorker;
using Tests::AudioFixtures;
using Tests::FakeCatalogueServer;
using Tests::HttpTestRoute;
using Tests::ScriptedStreamServer;
using Types::Xmpp::XmppPosition;

static const QString g_home = Tests::useTemporaryHome();

namespace {

constexpr qint64 kMetaInt = 16000;
constexpr qint64 kByteRate = 16000;
constexpr qint64 kWireBlock = kMetaInt + 1; // audio and an empty metadata length byte
// The two songs of the looped file and the quiet pause after each.
const QList<double> kSongSeconds{198.0, 213.0};
constexpr double kPauseSeconds = 2.5;
// lame without an info frame starts its audio after its encoder delay (1105 samples).
constexpr qint64 kEncoderDelayBytes = 1105 * kByteRate / 44100;
// How far a decoded excerpt's timeline may sit from the file's (frames the decoder skips).
constexpr qint64 kTimelineSlack = kByteRate / 4;
const QString kStream = QStringLiteral("soak-stream");

double soakHours()
{
    bool ok = false;
    const double hours = qEnvironmentVariable("CORVANE_SOAK_HOURS").toDouble(&ok);
    return ok && hours > 0 ? hours : 2.0;
}

qint64 residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

int openFileHandles()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// Each open descriptor with what it points at.
QList<std::pair<QString, QString>> openDescriptors()
{
    QList<std::pair<QString, QString>> descriptors;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        descriptors.append({fd, QFile::symLinkTarget(fds.filePath(fd))});
    return descriptors;
}

QStringList openFileTargets()
{
    QStringList targets;
    for (const auto& [fd, target] : openDescriptors())
        targets << fd + QStringLiteral(" -> ") + target;
    return targets;
}

// Handles of files on disk, without sockets, pipes and event descriptors.
int openDiskFiles()
{
    const auto descriptors = openDescriptors();
    return int(std::count_if(descriptors.cbegin(), descriptors.cend(), [](const auto& descriptor) {
        const QString& target = descriptor.second;
        return target.startsWith(u'/') && !target.startsWith(QStringLiteral("/proc/"))
            && !target.startsWith(QStringLiteral("/dev/"));
    }));
}

// What the C library's allocator has handed out, in kB; a sanitizer's allocator does not say.
QString heapInUse()
{
    const size_t used = mallinfo2().uordblks;
    return used > 0 ? QString::number(qint64(used / 1024)) : QStringLiteral("-");
}

std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> station()
{
    auto entity = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntity>();
    entity->data = std::make_shared<Types::Radio::BroadcastRadioSingleStationEntityData>();
    entity->data->stream = std::make_shared<Types::Radio::BroadcastRadioStream>();
    entity->data->stream->streamUID = kStream;
    entity->data->stream->name = QStringLiteral("Soak Radio");
    entity->data->stream->streamDisplayType = QStringLiteral("MP3");
    return entity;
}

const Tests::TrackEvents events{kStream};

std::shared_ptr<XmppPosition> position(qint64 bytecount, qint64 bytecountLocal = 0, const QString& sequence = {})
{
    return Tests::TrackEvents::position(bytecount, bytecountLocal, sequence);
}

QString songId(int song) { return QStringLiteral("song-%1").arg(song); }

// The ID3v2 tag's length at the start of a file, footer included; 0 without one.
qint64 id3v2Length(const QByteArray& file)
{
    if (file.size() < 10 || !file.startsWith("ID3"))
        return 0;
    qint64 size = 0;
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (quint8(file.at(i)) & 0x7F);
    return 10 + size + ((quint8(file.at(5)) & 0x10) ? 10 : 0);
}

// The one text of a text frame as the independent reader sees it.
QString frameText(const QJsonObject& tags, const char* frame)
{
    const QJsonArray texts = tags.value(QLatin1String(frame)).toObject().value(QStringLiteral("text")).toArray();
    return texts.size() == 1 ? texts.first().toString() : QString();
}

// One cut report as the server got it.
struct CutReport {
    QString songID;
    qint64 bytecount = -1;
    QString characteristicSequence;
};

// What the session's server got: the path and body of every report.
using ReportLog = QList<QPair<QByteArray, QByteArray>>;

std::optional<CutReport> findReport(const ReportLog& reports, const QByteArray& operation, const QString& song)
{
    for (const auto& [path, text] : reports) {
        if (!path.endsWith("/" + operation))
            continue;
        const QJsonObject body = QJsonDocument::fromJson(text).object();
        if (body.value(QStringLiteral("songID")).toString() != song)
            continue;
        const QJsonObject at = body.value(QStringLiteral("position")).toObject();
        CutReport report;
        report.songID = song;
        report.bytecount = at.value(QStringLiteral("bytecount")).toString().toLongLong();
        report.characteristicSequence = at.value(QStringLiteral("characteristicSequence")).toString();
        return report;
    }
    return std::nullopt;
}

} // namespace

class TestSongCuttingSoak : public QObject {
    Q_OBJECT

    // The session's server, every report answered; its records are cleared as the stream goes,
    // so that they do not add up over a day.
    FakeCatalogueServer m_catalogue;
    Tests::HttpTestServer m_covers;
    QByteArray m_cover;

    QString catalogueHost() const { return m_catalogue.host(); }

    ReportLog sentReports() const
    {
        ReportLog reports;
        for (const Tests::CatalogueRequest& request : m_catalogue.requests())
            reports.append({request.path, request.request.body});
        return reports;
    }

    void forgetRequests()
    {
        m_catalogue.clearRequests();
        m_covers.clearRequests();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_catalogue.start());
        HttpTestRoute answer;
        answer.body = FakeCatalogueServer::fixture(QStringLiteral("report.json"));
        m_catalogue.setFallback(answer);
        Tests::useCatalogue({&m_catalogue}, 10000);
        Api::Requests::Connector::SetInternetProbe([] { return true; });

        // Starts like a JPEG, which is all the tagger asks of a cover.
        m_cover = QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + QByteArray(3000, '\x5A') + "\xFF\xD9";
        HttpTestRoute cover;
        cover.body = m_cover;
        cover.headers = {{"Content-Type", "image/jpeg"}};
        QVERIFY(m_covers.start());
        m_covers.setPathRoute(QStringLiteral("/cover.jpg"), cover);
    }

    void aDayOfRadio()
    {
        const double hours = soakHours();
        QElapsedTimer wall;
        wall.start();
        QTemporaryDir dir;
        const QString mp3 = AudioFixtures::makeSongsWithPauses(dir.path(), kSongSeconds, kPauseSeconds);
        if (mp3.isEmpty())
            QSKIP("sox or lame is not installed");
        // The loop is whole blocks; what is cut off is the last pause's tail.
        qint64 loopSeconds = 0;
        for (double seconds : kSongSeconds)
            loopSeconds += qint64(seconds + kPauseSeconds);
        const QByteArray file = AudioFixtures::readFile(mp3);
        const qint64 loopLength = loopSeconds * kByteRate;
        QVERIFY2(file.size() >= loopLength, qPrintable(QString::number(file.size())));
        const QByteArray loop = file.left(loopLength);
        QFile::remove(mp3);
        QList<qint64> pauseStarts; // loop offsets
        {
            double at = 0;
            for (double seconds : kSongSeconds) {
                pauseStarts << qint64((at + seconds) * kByteRate) + kEncoderDelayBytes;
                at += seconds + kPauseSeconds;
            }
        }
        const qint64 pauseLength = qint64(kPauseSeconds * kByteRate);
        QByteArray wireLoop;
        wireLoop.reserve(loopLength / kMetaInt * kWireBlock);
        for (qint64 at = 0; at < loopLength; at += kMetaInt)
            wireLoop += ScriptedStreamServer::block(loop.mid(at, kMetaInt));

        ScriptedStreamServer source;
        QVERIFY(source.start());
        source.setScript(
            {ScriptedStreamServer::awaitRequest(),
             ScriptedStreamServer::send(ScriptedStreamServer::header(
                 "HTTP/1.0 200 OK",
                 {"Content-Type: audio/mpeg", "icy-metaint: 16000", "icy-br: 128", "icy-name: Soak Radio"})),
             ScriptedStreamServer::metered(wireLoop)});

        // Counted once the process-wide parts (pool threads, the HTTP client's connections, the
        // log) are up, that is after the first song; what grows with the songs is a leak.
        int handlesWarm = -1;
        int diskFilesWarm = -1;
        QStringList targetsWarm;

        Api::Events::XmppManager trackEvents;
        StreamController::Options options;
        // The source is held while the checks run; the reader must not give up on it.
        options.reader.readTimeout = std::chrono::milliseconds(120000);
        options.trackEvents = &trackEvents;
        options.recordingFolder = dir.filePath(QStringLiteral("recordings"));
        QVERIFY(QDir().mkpath(options.recordingFolder));
        auto reports = std::make_shared<Tests::RecordingReports>();
        reports->setMirrors({source.url()});

        {
            StreamController controller(reports, options);
            // The whole ring and a little more, then the source waits.
            const StreamRingParameters sizes(30, qint32(kMetaInt), qint32(kByteRate));
            const qint64 ringLength = sizes.RingLengthInByteCount();
            qint64 allowedAudio = ringLength + 4 * kMetaInt;
            source.allowMetered(allowedAudio / kMetaInt * kWireBlock);
            QVERIFY(QCoro::waitFor(
                controller.StartController(QStringLiteral("soak-session"), catalogueHost(), station(), true, nullptr)));
            const auto recorder = controller.Recorder();
            QVERIFY(recorder);
            const auto box = recorder->InfoBox();
            QCOMPARE(box->RingParameters().RingLengthInByteCount(), ringLength);
            const auto worker = std::dynamic_pointer_cast<StreamXmppWorker>(recorder->XmppWorker());
            QVERIFY(worker);
            const auto ring = recorder->RingRecorder();
            const auto held = [&] {
                return ring->WithRing([](QFile*, const StreamRingParameters& parameters) {
                    return std::pair(parameters.CurrentMinPosition(), parameters.CurrentMaxPosition());
                });
            };

            QMutex createdMutex;
            QStringList created;
            const auto createdToken = worker->OnSongFileCreated.add([&](QString path) {
                QMutexLocker lock(&createdMutex);
                created << path;
            });
            const auto takeCreated = [&] {
                QMutexLocker lock(&createdMutex);
                return std::exchange(created, {});
            };

            // Once the ring is full and the source waits, its positions move on by whole rings to
            // just below 2^32: what a ring that has run for that long holds at the same offsets.
            QVERIFY(QTest::qWaitFor([&] { return held().second >= ringLength + kMetaInt; }, 120000));
            constexpr qint64 twoTo32 = qint64(1) << 32;
            qint64 lastBlockOffset = -1;
            const qint64 shiftedMax = ring->WithRing([&](QFile* ringFile, const StreamRingParameters&) {
                StreamRingParameters& parameters = box->RingParameters();
                const qint64 rings = (twoTo32 - parameters.CurrentMaxPosition()) / ringLength;
                parameters.setCurrentMaxPosition(parameters.CurrentMaxPosition() + rings * ringLength);
                parameters.setCurrentMinPosition(parameters.CurrentMinPosition() + rings * ringLength);
                parameters.setRingCounter(parameters.RingCounter() + qint32(rings));
                // Where the newest block lies in the loop ties ring positions to the stream.
                const qint64 saved = ringFile->pos();
                ringFile->seek((parameters.CurrentMaxPosition() - kMetaInt) % ringLength);
                const QByteArray newest = ringFile->read(kMetaInt);
                ringFile->seek(saved);
                lastBlockOffset = (loop + loop.left(kMetaInt)).indexOf(newest);
                return parameters.CurrentMaxPosition();
            });
            QVERIFY2(lastBlockOffset >= 0, "the ring's newest block is not in the stream");
            QVERIFY(shiftedMax < twoTo32 && shiftedMax > twoTo32 - ringLength);
            const auto mod = [](qint64 a, qint64 b) { return ((a % b) + b) % b; };
            const qint64 base = mod(lastBlockOffset - (shiftedMax - kMetaInt), loopLength);
            // Stream audio byte = ring position + toStream; the source is at most a few blocks ahead.
            const qint64 toStream = allowedAudio - shiftedMax - mod(allowedAudio - shiftedMax - base, loopLength);
            const auto loopOffset = [&](qint64 ringPosition) { return mod(ringPosition + base, loopLength); };
            const auto streamBytes = [&](qint64 ringPosition, qint64 length) {
                QByteArray bytes;
                bytes.reserve(length);
                qint64 at = loopOffset(ringPosition);
                while (bytes.size() < length) {
                    const qint64 take = std::min(length - bytes.size(), loopLength - at);
                    bytes += loop.mid(at, take);
                    at = 0;
                }
                return bytes;
            };
            const auto nextPause = [&](qint64 ringPosition) {
                qint64 best = -1;
                for (qint64 start : pauseStarts) {
                    const qint64 at = ringPosition + mod(start - loopOffset(ringPosition), loopLength);
                    best = best < 0 ? at : std::min(best, at);
                }
                return best;
            };
            // Lets the source go on until the ring holds ringPosition, and waits for that.
            const auto streamUntil = [&](qint64 ringPosition) {
                const qint64 audio = (ringPosition + toStream + kMetaInt - 1) / kMetaInt * kMetaInt;
                if (audio > allowedAudio) {
                    allowedAudio = audio;
                    source.allowMetered(allowedAudio / kMetaInt * kWireBlock);
                }
                return QTest::qWaitFor([&] { return held().second >= ringPosition; }, 120000);
            };

            QCoro::waitFor(recorder->ManageRecording(ShadowRecorderState::RECORDANDCUT_WAIT));
            QCOMPARE(ring->RecordType(), ShadowRecorderState::RECORDANDCUT_WAIT);

            QRandomGenerator random(20261227);
            const qint64 streamEnd = qint64(hours * 3600 * kByteRate);
            const qint64 hourOne = 3600 * kByteRate;
            const qint64 longestSong = qint64((kSongSeconds.last() + kPauseSeconds + 2) * kByteRate);
            qint64 rssAtHourOne = -1;
            qint64 rssHighest = -1;
            int songsChecked = 0;
            int bySequence = 0;
            qint64 hoursLogged = 0;

            // The first song was already on when recording began: its begin pairs with nothing and
            // it gets no realignment, so it must be dropped once the ring has left it.
            trackEvents.OnMessageStreamReceived.raise({events.begin(songId(0), 100000, held().second)});
            struct Cut {
                qint64 point = -1;
                QString beginSequence;
            };
            Cut previous;
            struct Expected {
                int song = -1;
                qint64 from = 0;
                qint64 to = 0;
            };
            std::optional<Expected> awaited;

            const auto checkSong = [&](const Expected& song) {
                QStringList paths;
                const QString wanted =
                    QDir(options.recordingFolder).filePath(QStringLiteral("Artist %1-Song %1.mp3").arg(song.song));
                const bool came = QTest::qWaitFor(
                    [&] {
                        paths += takeCreated();
                        return !paths.isEmpty();
                    },
                    60000);
                QVERIFY2(came, qPrintable(QStringLiteral("no file for ") + wanted));
                QCOMPARE(paths, QStringList{wanted});
                const QString path = paths.first();
                const QByteArray bytes = AudioFixtures::readFile(path);
                const qint64 tag = id3v2Length(bytes);
                QVERIFY(tag > 0);
                QByteArray audio = bytes.mid(tag);
                if (audio.size() == song.to - song.from + 128 && audio.right(128).startsWith("TAG"))
                    audio.chop(128);
                QCOMPARE(audio.size(), song.to - song.from);
                QVERIFY2(audio == streamBytes(song.from, song.to - song.from),
                         qPrintable(QStringLiteral("song %1 holds other bytes than [%2, %3)")
                                        .arg(song.song)
                                        .arg(song.from)
                                        .arg(song.to)));
                const QJsonObject tags = Tests::Id3Dump::read(path);
                QCOMPARE(frameText(tags, "TIT2"), QStringLiteral("Song %1").arg(song.song));
                QCOMPARE(frameText(tags, "TPE1"), QStringLiteral("Artist %1").arg(song.song));
                QCOMPARE(frameText(tags, "TALB"), QStringLiteral("Album %1").arg(song.song % 7));
                const QJsonArray pictures = tags.value(QStringLiteral("pictures")).toArray();
                QCOMPARE(pictures.size(), 1);
                QCOMPARE(pictures.first().toObject().value(QStringLiteral("sha1")).toString(),
                         QString::fromLatin1(QCryptographicHash::hash(m_cover, QCryptographicHash::Sha1).toHex()));
                QVERIFY(QFile::remove(path));
                ++songsChecked;
            };

            const auto checkPending = [&] {
                const auto [minPosition, maxPosition] = held();
                const StreamXmppWorker::PendingEntries pending = worker->Pending();
                // A finished song is kept while its end is in the ring, so its begin may lie up
                // to one song behind; nothing else may.
                if (pending.lowestPosition >= 0) {
                    QVERIFY2(pending.lowestPosition >= minPosition - longestSong,
                             qPrintable(QStringLiteral("pending entry at %1, ring from %2")
                                            .arg(pending.lowestPosition)
                                            .arg(minPosition)));
                }
                QVERIFY(pending.pools <= 1);
                QVERIFY(pending.realignments <= 1);
                QVERIFY2(pending.cutObjects <= ringLength / (qint64(kSongSeconds.first()) * kByteRate) + 3,
                         qPrintable(QString::number(pending.cutObjects)));
                const qint64 streamHour = (maxPosition + toStream) / hourOne;
                if (streamHour > hoursLogged) {
                    hoursLogged = streamHour;
                    qInfo().noquote() << QStringLiteral(
                                             "stream hour %1: %2 songs, VmRSS %3 kB (heap in use %6 kB), %4 file "
                                             "handles, %5 s")
                                             .arg(streamHour)
                                             .arg(songsChecked)
                                             .arg(residentKilobytes())
                                             .arg(openFileHandles())
                                             .arg(double(wall.elapsed()) / 1000, 0, 'f', 1)
                                             .arg(heapInUse());
                }
                if (handlesWarm < 0 && songsChecked > 0) {
                    handlesWarm = openFileHandles();
                    diskFilesWarm = openDiskFiles();
                    targetsWarm = openFileTargets();
                }
                if (maxPosition + toStream >= hourOne) {
                    const qint64 rss = residentKilobytes();
                    if (rssAtHourOne < 0)
                        rssAtHourOne = rss;
                    rssHighest = std::max(rssHighest, rss);
                }
            };

            int song = 0;
            for (;;) {
                const qint64 pause = nextPause(held().second + 10 * kByteRate);
                // The server places the boundary somewhere in the pause's first half; the cut moves
                // it to the quietest second.
                const qint64 reportedEnd = pause + qint64(kByteRate * (0.4 + 0.7 * random.generateDouble()));
                QVERIFY(streamUntil(reportedEnd));
                if (awaited) {
                    checkSong(*awaited);
                    if (QTest::currentTestFailed())
                        return;
                    awaited.reset();
                }
                checkPending();
                if (QTest::currentTestFailed())
                    return;
                const qint32 revision = song + 1;
                // The server sends a boundary's two events either way round.
                if (song % 2 == 0)
                    trackEvents.OnMessageStreamReceived.raise({events.end(songId(song), revision, reportedEnd),
                                                               events.begin(songId(song + 1), revision, reportedEnd)});
                else
                    trackEvents.OnMessageStreamReceived.raise({events.begin(songId(song + 1), revision, reportedEnd),
                                                               events.end(songId(song), revision, reportedEnd)});
                // Due once the window after the end is held; the source waits a few blocks later,
                // while the reports go out.
                QVERIFY(streamUntil(reportedEnd + box->SilenceParameters().SearchWindowRightInBytes() + 4 * kMetaInt));
                std::optional<CutReport> end;
                std::optional<CutReport> begin;
                QVERIFY2(QTest::qWaitFor(
                             [&] {
                                 const ReportLog sent = sentReports();
                                 end = findReport(sent, "trackcutend", songId(song));
                                 begin = findReport(sent, "trackcutbegin", songId(song + 1));
                                 return end && begin;
                             },
                             60000),
                         qPrintable(QStringLiteral("no cut reports at %1").arg(reportedEnd)));
                forgetRequests();
                // The cut starts the quietest second, which lies in the pause for more than half
                // (seconds equally quiet go by their order).
                QCOMPARE(begin->bytecount, end->bytecount);
                QVERIFY2(end->bytecount + kByteRate / 2 >= pause - kTimelineSlack
                             && end->bytecount + kByteRate / 2 <= pause + pauseLength + kTimelineSlack,
                         qPrintable(QStringLiteral("cut at %1, pause [%2, %3)")
                                        .arg(end->bytecount)
                                        .arg(pause)
                                        .arg(pause + pauseLength)));
                QCOMPARE(end->characteristicSequence, QString::fromLatin1(streamBytes(end->bytecount, 64).toBase64()));
                QCOMPARE(begin->characteristicSequence,
                         QString::fromLatin1(streamBytes(end->bytecount + 64, 64).toBase64()));

                const qint64 streamed = held().second + toStream;
                if (song >= 1) {
                    // The server's answer: where the song really lies, now and then as the bytes it
                    // begins with and its length.
                    auto realignment = events.realignment(
                        songId(song), nullptr, nullptr, QStringLiteral("Artist %1").arg(song),
                        QStringLiteral("Song %1").arg(song), QStringLiteral("Album %1").arg(song % 7),
                        m_covers.url(QStringLiteral("/cover.jpg")));
                    Expected expected{song, previous.point, end->bytecount};
                    if (song % 4 == 3) {
                        expected.from = previous.point + 64;
                        realignment->positionBegin = position(0, 0, previous.beginSequence);
                        realignment->positionEnd = position(0, expected.to - expected.from);
                        ++bySequence;
                    } else {
                        realignment->positionBegin = position(expected.from);
                        realignment->positionEnd = position(expected.to);
                    }
                    trackEvents.OnMessageStreamReceived.raise({realignment});
                    awaited = expected;
                }
                previous = Cut{end->bytecount, begin->characteristicSequence};
                ++song;
                if (streamed >= streamEnd)
                    break;
            }
            // The last realignment is cut at the next block.
            QVERIFY(streamUntil(held().second + 2 * kMetaInt));
            checkSong(*awaited);
            if (QTest::currentTestFailed())
                return;
            // With no more events: the last song's begin waits for an end event for one more ring,
            // then nothing may be left from behind the ring.
            QVERIFY(streamUntil(held().second + 2 * ringLength + 2 * kMetaInt));
            checkPending();
            const StreamXmppWorker::PendingEntries pending = worker->Pending();
            const auto [minPosition, maxPosition] = held();
            QVERIFY2(pending.lowestPosition < 0 || pending.lowestPosition >= minPosition,
                     qPrintable(QStringLiteral("%1 cut objects, %2 pools, the lowest at %3; ring from %4")
                                    .arg(pending.cutObjects)
                                    .arg(pending.pools)
                                    .arg(pending.lowestPosition)
                                    .arg(minPosition)));
            QCOMPARE(pending.realignments, 0);
            QVERIFY(maxPosition > twoTo32 + ringLength);
            worker->OnSongFileCreated.remove(createdToken);
            QCOMPARE(QDir(options.recordingFolder).entryList({QStringLiteral("*.mp3")}, QDir::Files), QStringList());

            const double seconds = double(wall.elapsed()) / 1000;
            qInfo().noquote() << QStringLiteral("%1 stream hours, %2 songs cut and checked (%3 by sequence) in %4 s;"
                                                " positions up to %5; VmRSS %6 kB after hour one, at most %7 kB")
                                     .arg(double(maxPosition + toStream) / (3600.0 * kByteRate), 0, 'f', 2)
                                     .arg(songsChecked)
                                     .arg(bySequence)
                                     .arg(seconds, 0, 'f', 1)
                                     .arg(maxPosition)
                                     .arg(rssAtHourOne)
                                     .arg(rssHighest);
            // Recording starts once the first ring is full.
            QVERIFY(songsChecked >= int((hours * 3600 - 1800) / (kSongSeconds.last() + kPauseSeconds)) - 1);
            QVERIFY(bySequence >= 1);
            if (rssAtHourOne >= 0)
                QVERIFY2(rssHighest - rssAtHourOne <= 10 * 1024,
                         qPrintable(QStringLiteral("VmRSS grew by %1 kB").arg(rssHighest - rssAtHourOne)));
            const int handlesAtEnd = openFileHandles();
            const int diskFilesAtEnd = openDiskFiles();
            const QStringList targetsAtEnd = openFileTargets();
            QCoro::waitFor(controller.StopControllerAsync());
            qInfo().noquote() << QStringLiteral("file handles: %1 after the first song, %2 at the end, %3 after stop; "
                                                "files on disk %4 and %5")
                                     .arg(handlesWarm)
                                     .arg(handlesAtEnd)
                                     .arg(openFileHandles())
                                     .arg(diskFilesWarm)
                                     .arg(diskFilesAtEnd);
            const QString targets = QStringLiteral("after the first song:\n") + targetsWarm.join(u'\n')
                + QStringLiteral("\nat the end:\n") + targetsAtEnd.join(u'\n');
            // A song still being written may be open at the end; one file per song would not.
            QVERIFY2(diskFilesAtEnd <= diskFilesWarm + 2, qPrintable(targets));
            // A busy machine starts pool threads late, each with its event descriptor, its
            // transfer handle's wake-up pair and a kept connection; that bound, not the songs.
            QVERIFY2(handlesAtEnd <= handlesWarm + 4 * QThreadPool::globalInstance()->maxThreadCount(),
                     qPrintable(targets));
        }
        // No ring, song or excerpt file stays open once the controller is gone.
        const QString folder = QDir(dir.path()).canonicalPath();
        QStringList ours;
        for (const QString& target : openFileTargets()) {
            if (target.contains(folder))
                ours << target;
        }
        QCOMPARE(ours, QStringList());
        // With the pool's threads gone, what they held is gone too.
        QThreadPool::globalInstance()->waitForDone(30000);
        QVERIFY(QTest::qWaitFor([&] { return openFileHandles() <= handlesWarm; }, 10000));
    }
};

CORVANE_TEST_MAIN(TestSongCuttingSoak)
#include "tst_SongCuttingSoak.moc"
