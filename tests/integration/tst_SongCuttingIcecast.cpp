#include "api/events/XmppManager.h"
#include "api/requests/Connector.h"
#include "common/settings/ApplicationSettings.h"
#include "controller/cutting/SilenceDetector.h"
#include "controller/stream/StreamController.h"
#include "controller/streaming/RecorderModule.h"
#include "controller/streaming/StreamXmppWorker.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/controller/stream/RecordingReports.h"
#include "tests/helpers/TestMain.h"
#include "tests/integration/TrackEventServer.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/IcecastServer.h"
#include "tests/support/Id3Dump.h"
#include "tests/support/ProsodyServer.h"
#include "tests/support/TemporaryHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

using Corvane::Api::Requests::Connector;
using Corvane::Common::ApplicationSettings;
using Corvane::Common::ShadowRecorderState;
using Corvane::Controller::Stream::StreamController;
using Corvane::Controller::Stream::StreamControllerOptions;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::AudioFrameIndex;
using Corvane::Tests::CatalogueRequest;
using Corvane::Tests::FakeCatalogueServer;
using Corvane::Tests::HttpTestRoute;
using Corvane::Tests::HttpTestServer;
using Corvane::Tests::IcecastServer;
using Corvane::Tests::Id3Dump;
using Corvane::Tests::ProsodyServer;
using Corvane::Tests::RecordingReports;
using Corvane::Tests::SongSequence;
using Corvane::Tests::SongSequenceSpec;
using Corvane::Types::Radio::BroadcastRadioSingleStationEntity;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

using namespace Corvane::Tests::TrackEventWire;

const QByteArray Cover = QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10) + QByteArray(700, 'c');

// The programme: an intro, three songs and an outro, 2 s of silence between each two.
constexpr double SilenceSeconds = 2.0;
const QList<double> PartSeconds{12, 40, 40, 30, 5};
// The server places every boundary 1.5 s into its silence, half a second before the next part;
// the quietest whole second of the 4 s window around it starts half a second into the silence.
constexpr double EventIntoSilence = 1.5;
// Audio seconds per second once the engine listens.
constexpr double FeedSpeed = 8;
// The last song is realigned to this much only.
constexpr double ShortSongSeconds = 10;

const QStringList SongIds{QStringLiteral("intro"), QStringLiteral("song-1"), QStringLiteral("song-2"),
                          QStringLiteral("song-3"), QStringLiteral("outro")};

std::shared_ptr<BroadcastRadioSingleStationEntity> station(const QString& streamUid, const QString& displayType)
{
    auto entity = std::make_shared<BroadcastRadioSingleStationEntity>();
    entity->data = std::make_shared<Corvane::Types::Radio::BroadcastRadioSingleStationEntityData>();
    entity->data->stream = std::make_shared<Corvane::Types::Radio::BroadcastRadioStream>();
    entity->data->stream->streamUID = streamUid;
    entity->data->stream->name = QStringLiteral("Cut Radio");
    entity->data->stream->streamDisplayType = displayType;
    return entity;
}

QJsonObject boundaryEvent(int type, const QString& streamUid, const QString& songId, qint64 bytecount)
{
    return {{QStringLiteral("TYPE"), type},
            {QStringLiteral("streamUID"), streamUid},
            {QStringLiteral("songID"), songId},
            {QStringLiteral("tagstring"), songId},
            {type == 2 ? QStringLiteral("positionBegin") : QStringLiteral("positionEnd"), position(bytecount)}};
}

// One cut report as the catalogue server received it.
struct CutReport {
    QString songId;
    qint64 bytecount = -1;
    QString sequence;
    int level = -2;
    QString quality;
};

QList<CutReport> cutReports(const FakeCatalogueServer& server, const QString& streamUid, const QByteArray& endpoint)
{
    QList<CutReport> reports;
    for (const CatalogueRequest& request : server.requests()) {
        if (!request.path.endsWith("/broadcaststream/" + streamUid.toUtf8() + "/" + endpoint))
            continue;
        const QJsonObject body = QJsonDocument::fromJson(request.request.body).object();
        const QJsonObject at = body[QStringLiteral("position")].toObject();
        reports.append({body[QStringLiteral("songID")].toString(),
                        at[QStringLiteral("bytecount")].toString().toLongLong(),
                        at[QStringLiteral("characteristicSequence")].toString(),
                        body[QStringLiteral("silenceQualityThresholdLevel")].toInt(-2),
                        body[QStringLiteral("quality")].toString()});
    }
    return reports;
}

// The audio of a song file: without an ID3v2 tag in front or an ID3v1 tag at the end.
QByteArray audioOf(const QByteArray& file)
{
    QByteArray audio = file;
    if (audio.startsWith("ID3") && audio.size() >= 10) {
        qint64 size = 0;
        for (int i = 6; i < 10; ++i)
            size = (size << 7) | (quint8(audio.at(i)) & 0x7F);
        audio.remove(0, 10 + size);
    }
    if (audio.size() >= 128 && audio.mid(audio.size() - 128, 3) == "TAG")
        audio.chop(128);
    return audio;
}

// The file decoded to 8 kHz mono 16-bit samples by an independent decoder.
QList<qint16> decoded(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                  QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-ac"), QStringLiteral("1"),
                  QStringLiteral("-ar"), QStringLiteral("8000"), QStringLiteral("-")});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    const QByteArray raw = ffmpeg.readAllStandardOutput();
    QList<qint16> samples(raw.size() / 2);
    std::memcpy(samples.data(), raw.constData(), size_t(samples.size()) * 2);
    return samples;
}

int peak(const QList<qint16>& samples, qsizetype from, qsizetype count)
{
    int loudest = 0;
    for (qsizetype i = qMax<qsizetype>(0, from); i < qMin(samples.size(), from + count); ++i)
        loudest = qMax(loudest, std::abs(int(samples.at(i))));
    return loudest;
}

// The song files announced, from whichever thread.
class CreatedSongs {
public:
    void add(const QString& path)
    {
        QMutexLocker lock(&m_mutex);
        m_paths << path;
    }
    QString first() const
    {
        QMutexLocker lock(&m_mutex);
        return m_paths.value(0);
    }
    QStringList names() const
    {
        QMutexLocker lock(&m_mutex);
        QStringList names;
        for (const QString& path : m_paths)
            names << QFileInfo(path).fileName();
        names.sort();
        return names;
    }

private:
    mutable QMutex m_mutex;
    QStringList m_paths;
};

// Where stream positions of the ring lie in the looped source file.
struct RingPlacement {
    qint64 ringStartInFile = -1;
    qint64 fileSize = 0;
    // Which pass of the loop the test cuts in.
    int pass = 0;

    // The ring position of a source byte in the chosen pass.
    qint64 ringPosition(qint64 fileOffset) const { return fileOffset - ringStartInFile + pass * fileSize; }
    qint64 fileOffset(qint64 ringPosition) const { return ringPosition + ringStartInFile - pass * fileSize; }
};

} // namespace

class TestSongCuttingIcecast : public QObject {
    Q_OBJECT

    Corvane::Tests::TrackEventServer m_events;
    FakeCatalogueServer m_catalogue;
    HttpTestServer m_covers;
    QTemporaryDir m_fixtures;

private Q_SLOTS:
    void initTestCase()
    {
        if (!IcecastServer::toolsPresent() || !ProsodyServer::toolsPresent()
            || QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("icecast2, sox, lame, ffmpeg or prosody is not installed");
        ApplicationSettings::InitializeDefaults();

        QVERIFY(m_catalogue.start());
        Corvane::Tests::useCatalogue({&m_catalogue});
        Connector::SetInternetProbe([] { return true; });
        Connector::SetFreezeStateForRegularRequests(false);
        HttpTestRoute report;
        report.body = FakeCatalogueServer::fixture(QStringLiteral("report.json"));
        m_catalogue.setFallback(report);

        QVERIFY(m_covers.start());
        HttpTestRoute cover;
        cover.body = Cover;
        m_covers.setRoute(QStringLiteral("/cover.jpg"), cover);

        QString error;
        QVERIFY2(m_events.start(&error), qPrintable(error));
    }

    // The server's side of song cutting against a real station: track events near the
    // silences, the client's cut reports, the realignments built from them, and the song files.
    void songsAreCutAtTheSilences_data()
    {
        QTest::addColumn<bool>("mp3");
        QTest::addColumn<bool>("minimumLength");
        QTest::newRow("mp3") << true << true;
        QTest::newRow("mp3, no minimum length") << true << false;
        QTest::newRow("aac") << false << true;
    }

    void songsAreCutAtTheSilences()
    {
        QFETCH(bool, mp3);
        QFETCH(bool, minimumLength);
        const QString extension = mp3 ? QStringLiteral(".mp3") : QStringLiteral(".aac");
        const QString streamUid = QStringLiteral("cut-%1-%2").arg(mp3 ? "mp3" : "aac").arg(minimumLength);
        ApplicationSettings::SetUseMinimumLengthOfRecordedSong(minimumLength ? QStringLiteral("1")
                                                                             : QStringLiteral("0"));

        SongSequenceSpec spec;
        spec.codec = mp3 ? SongSequenceSpec::Codec::Mp3 : SongSequenceSpec::Codec::Adts;
        spec.partSeconds = PartSeconds;
        spec.silenceSeconds = SilenceSeconds;
        spec.bitRate = mp3 ? 128 : 128000;
        const SongSequence sequence = AudioFixtures::makeSongSequence(m_fixtures.path(), spec);
        QVERIFY(!sequence.path.isEmpty());
        const QByteArray source = AudioFixtures::readFile(sequence.path);
        const AudioFrameIndex frames = AudioFixtures::indexFrames(source);
        QVERIFY(!frames.offsets.isEmpty());

        IcecastServer::Options serverOptions;
        serverOptions.intakeFile = sequence.path;
        serverOptions.ownSource = true;
        serverOptions.mount = mp3 ? QStringLiteral("/cut.mp3") : QStringLiteral("/cut.aac");
        serverOptions.contentType = mp3 ? QStringLiteral("audio/mpeg") : QStringLiteral("audio/aac");
        serverOptions.feedBytesPerSecond = qint64(std::llround(double(source.size()) / frames.seconds()));
        IcecastServer icecast(serverOptions);
        QString error;
        QVERIFY2(icecast.start(&error), qPrintable(error));

        QTemporaryDir recordings;
        auto reports = std::make_shared<RecordingReports>();
        reports->setMirrors({icecast.streamUrl().toString()});
        StreamControllerOptions options;
        options.reader.readTimeout = std::chrono::milliseconds(5000);
        options.recordingFolder = recordings.path();
        options.trackEvents = m_events.manager();
        StreamController controller(reports, options);
        QVERIFY(QCoro::waitFor(controller.StartController(
            QStringLiteral("session"), m_catalogue.host(),
            station(streamUid, mp3 ? QStringLiteral("MP3") : QStringLiteral("AAC")), false, nullptr)));
        const auto recorder = controller.Recorder();
        QVERIFY(recorder);
        const auto box = recorder->InfoBox();
        const qint32 metaInt = box->MetaInt();
        const qint32 byteRate = box->ByteRate();
        QVERIFY(metaInt > 0 && byteRate > 0);

        // Where the ring starts in the source: its first block, found in the file's bytes.
        const auto held = [&] {
            return recorder->RingRecorder()->WithRing(
                [](QFile*, const auto& ring) { return ring.CurrentMaxPosition(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(held() >= metaInt, 20000);
        icecast.setFeedSpeed(FeedSpeed);
        const QByteArray firstBlock = recorder->RingRecorder()->WithRing([metaInt](QFile* ring, const auto&) {
            const qint64 at = ring->pos();
            ring->seek(0);
            const QByteArray block = ring->read(metaInt);
            ring->seek(at);
            return block;
        });
        RingPlacement placement;
        placement.fileSize = source.size();
        placement.ringStartInFile = source.indexOf(firstBlock);
        QVERIFY2(placement.ringStartInFile >= 0, "the ring's first block is not in the source");
        QCOMPARE(source.indexOf(firstBlock, placement.ringStartInFile + 1), qsizetype(-1));
        const auto ringAt = [&](double seconds) { return placement.ringPosition(frames.byteAt(seconds)); };
        const qint64 left = box->SilenceParameters().SearchWindowLeftInBytes();
        const auto event = [&](int boundary) { return ringAt(sequence.silences.at(boundary) + EventIntoSilence); };
        // The first boundary's search window must lie in the ring; if the connection came too
        // late for that, the next pass of the loop is cut.
        if (event(0) - left - 2 * byteRate < 0)
            placement.pass = 1;

        const auto worker = std::dynamic_pointer_cast<Corvane::Controller::Streaming::StreamXmppWorker>(
            recorder->XmppWorker());
        QVERIFY(worker);
        // Shared with the handler: a tagging task may still announce a song after a failed run.
        const auto created = std::make_shared<CreatedSongs>();
        const auto createdToken = worker->OnSongFileCreated.add([created](const QString& path) { created->add(path); });
        QCoro::waitFor(recorder->ManageRecording(ShadowRecorderState::RECORDANDCUT_WAIT));

        // The server's track events: a begin for the intro, then at each boundary the end of one
        // part and the begin of the next in one message.
        m_events.send(messageBody(1, {boundaryEvent(2, streamUid, SongIds.at(0), qMax<qint64>(1, ringAt(0)))}));
        for (int boundary = 0; boundary < 4; ++boundary) {
            m_events.send(messageBody(2 + boundary,
                                      {boundaryEvent(3, streamUid, SongIds.at(boundary), event(boundary)),
                                       boundaryEvent(2, streamUid, SongIds.at(boundary + 1), event(boundary))}));
        }

        // Every boundary is reported back, end first, both at the quietest second.
        if (!QTest::qWaitFor([&] { return cutReports(m_catalogue, streamUid, "trackcutbegin").size() == 4; }, 120000)) {
            qWarning().noquote() << Corvane::Tests::appLog().right(20000);
            QFAIL(qPrintable(QStringLiteral("%1 cut reports came; the ring holds %2 bytes")
                                 .arg(cutReports(m_catalogue, streamUid, "trackcutend").size())
                                 .arg(held())));
        }
        const QList<CutReport> ends = cutReports(m_catalogue, streamUid, "trackcutend");
        const QList<CutReport> begins = cutReports(m_catalogue, streamUid, "trackcutbegin");
        QCOMPARE(ends.size(), 4);
        QList<qint64> cuts;
        for (int boundary = 0; boundary < 4; ++boundary) {
            const CutReport& end = ends.at(boundary);
            const CutReport& begin = begins.at(boundary);
            QCOMPARE(end.songId, SongIds.at(boundary));
            QCOMPARE(begin.songId, SongIds.at(boundary + 1));
            QCOMPARE(end.quality, QStringLiteral("silence"));
            QCOMPARE(begin.bytecount, end.bytecount);
            QVERIFY2(end.level >= 0 && begin.level == end.level, qPrintable(QString::number(end.level)));
            const qint64 silenceFrom = ringAt(sequence.silences.at(boundary));
            const qint64 silenceTo = ringAt(sequence.silences.at(boundary) + SilenceSeconds);
            QVERIFY2(end.bytecount >= silenceFrom && end.bytecount < silenceTo,
                     qPrintable(QStringLiteral("boundary %1: cut at %2, silence [%3, %4), event at %5")
                                    .arg(boundary)
                                    .arg(end.bytecount)
                                    .arg(silenceFrom)
                                    .arg(silenceTo)
                                    .arg(event(boundary))));
            // Moved from where the server put it: with a constant bit rate, to the window's second
            // second, which lies wholly in the silence.
            QVERIFY(end.bytecount != event(boundary));
            if (mp3)
                QCOMPARE(end.bytecount, event(boundary) - byteRate);
            // The sequences are the stream's bytes at the cut: 64 for the end, the next 64 for the begin.
            const qint64 inFile = placement.fileOffset(end.bytecount);
            QCOMPARE(end.sequence, QString::fromLatin1(source.mid(inFile, 64).toBase64()));
            QCOMPARE(begin.sequence, QString::fromLatin1(source.mid(inFile + 64, 64).toBase64()));
            cuts << end.bytecount;
        }

        // The realignments, as the server builds them from the reports: by byte counts; by the
        // begin's sequence with the song's length; by the begin's byte count with a length that
        // is too short to keep.
        const Tags first{QStringLiteral("Back"), QStringLiteral("AC/DC"), QStringLiteral("Back in Black"),
                         m_covers.url(QStringLiteral("/cover.jpg"))};
        const Tags second{QStringLiteral("Zweites Lied"), QStringLiteral("Beta"), QStringLiteral("Two"), QString()};
        const Tags third{QStringLiteral("Short"), QStringLiteral("Gamma"), QStringLiteral("Three"), QString()};
        const qint64 shortLength = qint64(ShortSongSeconds * byteRate);
        m_events.send(
            messageBody(6,
                        {realignment(streamUid, SongIds.at(3), position(cuts.at(2)), position(0, shortLength), third),
                         realignment(streamUid, SongIds.at(1), position(cuts.at(0)), position(cuts.at(1)), first),
                         realignment(streamUid, SongIds.at(2), position(0, 0, begins.at(1).sequence),
                                     position(cuts.at(2), cuts.at(2) - cuts.at(1)), second)}));

        struct Expected {
            QString name;
            Tags tags;
            qint64 from;
            qint64 to;
            bool endsInSilence;
        };
        QList<Expected> expected{
            {QStringLiteral("ACDC-Back") + extension, first, cuts.at(0), cuts.at(1), true},
            // The begin's sequence starts 64 bytes after its cut; the end's byte count wins over the
            // length.
            {QStringLiteral("Beta-Zweites Lied") + extension, second, cuts.at(1) + 64, cuts.at(2), true},
        };
        if (!minimumLength)
            expected.append(
                {QStringLiteral("Gamma-Short") + extension, third, cuts.at(2), cuts.at(2) + shortLength, false});
        QStringList names;
        for (const Expected& song : std::as_const(expected))
            names << song.name;
        names.sort();
        QTRY_COMPARE_WITH_TIMEOUT(created->names(), names, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(worker->Pending().realignments == 0 && worker->IsReady(), 20000);
        worker->OnSongFileCreated.remove(createdToken);
        QCoro::waitFor(controller.StopControllerAsync());

        const QString folder = recordings.path();
        QCOMPARE(QFileInfo(created->first()).absolutePath(), folder);
        const QTemporaryDir aligned;
        QStringList inFolder = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        inFolder.sort();
        QCOMPARE(inFolder, names);

        for (const Expected& song : std::as_const(expected)) {
            const QString path = QDir(folder).filePath(song.name);
            const QByteArray bytes = AudioFixtures::readFile(path);
            // Exactly the stream's bytes between the resolved positions.
            const QByteArray want = source.mid(placement.fileOffset(song.from), song.to - song.from);
            const QByteArray audio = mp3 ? audioOf(bytes) : bytes;
            QVERIFY2(audio == want,
                     qPrintable(QStringLiteral("%1: %2 bytes from ring position %3, expected %4 bytes from %5")
                                    .arg(song.name)
                                    .arg(audio.size())
                                    .arg(placement.ringPosition(source.indexOf(audio.left(4096))))
                                    .arg(want.size())
                                    .arg(song.from)));

            // Heard by an independent decoder: silent at the cuts, loud in between. ffmpeg's ADTS
            // reader may lose up to a second finding its way into a file that begins inside a
            // frame, so it hears an AAC song from its first whole frame.
            QString heard = path;
            if (!mp3) {
                const qint64 start = placement.fileOffset(song.from);
                const auto whole = std::lower_bound(frames.offsets.cbegin(), frames.offsets.cend(), start);
                QVERIFY(whole != frames.offsets.cend());
                heard = QDir(aligned.path()).filePath(song.name);
                QFile file(heard);
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes.mid(*whole - start)) > 0);
            }
            const QList<qint16> samples = decoded(heard);
            const double seconds = samples.size() / 8000.0;
            const double length = frames.secondsAt(placement.fileOffset(song.to))
                - frames.secondsAt(placement.fileOffset(song.from));
            // A decoder drops the partial frame at either end.
            QVERIFY2(std::abs(seconds - length) < 0.2,
                     qPrintable(QStringLiteral("%1: %2 s, expected %3 s").arg(song.name).arg(seconds).arg(length)));
            QVERIFY2(peak(samples, 0, 800) < 300, qPrintable(song.name + " begins loud"));
            if (song.endsInSilence)
                QVERIFY2(peak(samples, samples.size() - 800, 800) < 300, qPrintable(song.name + " ends loud"));
            QVERIFY2(peak(samples, 8000 * 3, 8000) > 3000, qPrintable(song.name + " is quiet"));

            const QJsonObject tags = Id3Dump::read(path);
            QVERIFY2(!tags.isEmpty(), qPrintable(song.name));
            if (!mp3) {
                QCOMPARE(tags[QStringLiteral("present")].toBool(), false);
                continue;
            }
            QCOMPARE(tags[QStringLiteral("present")].toBool(), true);
            QCOMPARE(tags[QStringLiteral("TIT2")][QStringLiteral("text")].toArray().at(0).toString(), song.tags.title);
            QCOMPARE(tags[QStringLiteral("TPE1")][QStringLiteral("text")].toArray().at(0).toString(), song.tags.artist);
            QCOMPARE(tags[QStringLiteral("TALB")][QStringLiteral("text")].toArray().at(0).toString(), song.tags.album);
            const QJsonArray pictures = tags[QStringLiteral("pictures")].toArray();
            if (song.tags.coverUrl.isEmpty()) {
                QVERIFY(pictures.isEmpty());
            } else {
                QCOMPARE(pictures.size(), 1);
                QCOMPARE(pictures.at(0)[QStringLiteral("sha1")].toString(),
                         QString::fromLatin1(QCryptographicHash::hash(Cover, QCryptographicHash::Sha1).toHex()));
            }
        }
        for (const QString& name : std::as_const(inFolder))
            QFile::remove(QDir(folder).filePath(name));
    }

    // A realignment whose end leaves 64 bits, as any account of the server's domain can send it:
    // skipped, while the recording goes on, nothing larger than the ring is written, and the
    // next song is cut as usual.
    void realignmentBeyondTheStreamIsSkipped()
    {
        ApplicationSettings::SetUseMinimumLengthOfRecordedSong(QStringLiteral("0"));
        const QString streamUid = QStringLiteral("overflow");
        Corvane::Tests::Mp3Spec spec;
        spec.seconds = 30;
        IcecastServer::Options serverOptions;
        serverOptions.intakeFile = AudioFixtures::makeMp3(m_fixtures.path(), spec);
        serverOptions.ownSource = true;
        serverOptions.mount = QStringLiteral("/overflow.mp3");
        IcecastServer icecast(serverOptions);
        QString error;
        QVERIFY2(icecast.start(&error), qPrintable(error));

        QTemporaryDir recordings;
        auto reports = std::make_shared<RecordingReports>();
        reports->setMirrors({icecast.streamUrl().toString()});
        StreamControllerOptions options;
        options.reader.readTimeout = std::chrono::milliseconds(5000);
        options.recordingFolder = recordings.path();
        options.trackEvents = m_events.manager();
        StreamController controller(reports, options);
        QVERIFY(QCoro::waitFor(controller.StartController(QStringLiteral("session"), m_catalogue.host(),
                                                          station(streamUid, QStringLiteral("MP3")), false, nullptr)));
        const auto recorder = controller.Recorder();
        QVERIFY(recorder);
        const qint32 byteRate = recorder->InfoBox()->ByteRate();
        const qint64 ringBytes = recorder->InfoBox()->RingParameters().RingLengthInByteCount();
        const auto held = [&] {
            return recorder->RingRecorder()->WithRing(
                [](QFile*, const auto& ring) { return ring.CurrentMaxPosition(); });
        };
        QTRY_VERIFY_WITH_TIMEOUT(held() > 0, 20000);
        icecast.setFeedSpeed(FeedSpeed);
        const auto worker = std::dynamic_pointer_cast<Corvane::Controller::Streaming::StreamXmppWorker>(
            recorder->XmppWorker());
        QVERIFY(worker);
        const auto created = std::make_shared<CreatedSongs>();
        const auto createdToken = worker->OnSongFileCreated.add([created](const QString& path) { created->add(path); });
        QCoro::waitFor(recorder->ManageRecording(ShadowRecorderState::RECORDANDCUT_WAIT));

        // The wire form: 2^63-1 is written out, not rounded through a double.
        const Tags tags{QStringLiteral("Song"), QStringLiteral("Overflow"), QString(), QString()};
        QString overflow = messageBody(
            1, {realignment(streamUid, QStringLiteral("overflow"), position(32000), position(0, 777777777), tags)});
        overflow.replace(QStringLiteral("777777777"), QStringLiteral("9223372036854775807"));
        QVERIFY(overflow.contains(QStringLiteral("\"bytecountLocal\":9223372036854775807")));
        Corvane::Tests::DiagnosticCapture diagnostics;
        m_events.send(overflow);
        QTRY_VERIFY_WITH_TIMEOUT(
            diagnostics.shortTexts().contains(QStringLiteral("Song end beyond any stream position skipped")), 20000);
        diagnostics.stop();
        QTRY_VERIFY_WITH_TIMEOUT(worker->Pending().realignments == 0 && worker->IsReady(), 20000);

        // The stream is still recorded: the next song, once the ring holds it, is cut whole.
        const qint64 songEnd = 32000 + 12 * qint64(byteRate);
        const qint64 before = held();
        QTRY_VERIFY_WITH_TIMEOUT(held() > std::max(before, songEnd), 30000);
        const Tags after{QStringLiteral("Next"), QStringLiteral("After"), QString(), QString()};
        m_events.send(messageBody(
            2, {realignment(streamUid, QStringLiteral("after"), position(32000), position(songEnd), after)}));
        QTRY_COMPARE_WITH_TIMEOUT(created->names(), QStringList{QStringLiteral("After-Next.mp3")}, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(worker->IsReady(), 20000);
        worker->OnSongFileCreated.remove(createdToken);
        for (const QFileInfo& file : QDir(recordings.path()).entryInfoList(QDir::Files | QDir::Hidden))
            QVERIFY2(file.size() <= ringBytes,
                     qPrintable(file.fileName() + QStringLiteral(": ") + QString::number(file.size())));
        QCoro::waitFor(controller.StopControllerAsync());
        QCOMPARE(QDir(recordings.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("After-Next.mp3")});
        QVERIFY(
            audioOf(AudioFixtures::readFile(QDir(recordings.path()).filePath(QStringLiteral("After-Next.mp3")))).size()
            == songEnd - 32000);
    }

    // Four seconds of the 128 kbit/s programme around its last boundary, cut where a station's
    // stream put the search window: it starts inside a frame with the byte "[", which a format
    // guess takes for a subtitle file, and the first frame follows 235 bytes later. The silence
    // search finds the same second in it as from the first frame on.
    void excerptStartingLikeSubtitles()
    {
        const QByteArray excerpt = AudioFixtures::readFile(
            qEnvironmentVariable("CORVANE_FIXTURES", QStringLiteral(CORVANE_SOURCE_DIR "/tests/fixtures"))
            + QStringLiteral("/audio/excerpt-taken-for-subtitles.mp3"));
        QCOMPARE(excerpt.size(), 64000);
        QVERIFY(excerpt.startsWith('['));
        Corvane::Controller::Stream::SilenceDetection::SilenceDetector detector;
        for (const qsizetype from : {qsizetype(235), qsizetype(0)}) {
            const auto point = QCoro::waitFor(detector.GetSilenceCharacteristic(excerpt.mid(from)));
            QVERIFY2(point, qPrintable(QString::number(from)));
            QCOMPARE(point->SecondsToPoint, 1);
            QCOMPARE(point->SilenceThresholdLevel, 0);
        }
    }
};

CORVANE_TEST_MAIN(TestSongCuttingIcecast)
#include "tst_SongCuttingIcecast.moc"
