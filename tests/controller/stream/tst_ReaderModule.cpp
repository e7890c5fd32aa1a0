/*
 * Drives a reader against a scripted server that sends exact bytes, cut at chosen points, and
 * checks blocks, reports, states and failures. The byte stream comes from answerHeader, audioBytes
 * and wire; splitScript turns it into a script for a Fixture, which starts the server and creates
 * the reader. StreamConsumers join after the start and are declared after the Fixture, so they go
 * before the reader they use. The start uses up block 0 for the sound parameters, so consumers get
 * the audio from block 1 on. Reports may arrive late, which is why many checks wait.
 */
#include "controller/stream/ReaderModule.h"
#include "tests/controller/stream/RecordingReports.h"
#include "tests/controller/stream/StreamConsumers.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/ScriptedStreamServer.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>

using namespace std::chrono_literals;
using Corvane::Common::MediaStreamType;
using Corvane::Common::ReaderState;
using Corvane::Controller::Stream::ReaderModule;
using Corvane::Controller::Stream::StreamFailure;
using Corvane::Platform::AsyncGate;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::RecordingReports;
using Corvane::Tests::ScriptedStreamServer;
using Corvane::Tests::StreamConsumers;
using Server = ScriptedStreamServer;
using PlayerMode = StreamConsumers::PlayerMode;

Q_DECLARE_METATYPE(StreamFailure)
Q_DECLARE_METATYPE(MediaStreamType)

namespace {

// The interval is passed as text so that tests can also send values that are out of range or no
// number. The icy-br field is in kbit/s: the 128 here is read back as 128000 from IcyBitRate().
QByteArray answerHeader(const QByteArray& metaint, const QByteArray& contentType = "audio/mpeg")
{
    return Server::header("ICY 200 OK",
                          {"icy-name: Test", "icy-br: 128", "Content-Type: " + contentType, "icy-metaint: " + metaint});
}

// A linear congruential generator: the same seed gives the same bytes on every run, so failures
// can be repeated. The arithmetic wraps at 32 bits. The top byte is taken because the low bits of
// such a generator repeat after short periods.
QByteArray audioBytes(qsizetype size, unsigned seed = 1)
{
    QByteArray bytes(size, '\0');
    quint32 state = seed * 2654435761u + 1;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

// The wire form of blocks of audio, with the metadata given for some blocks (by index).
QByteArray wire(const QByteArray& audio, int metaint, const QMap<int, QByteArray>& metadata = {})
{
    QByteArray bytes;
    // The number of blocks is rounded up: 1024 bytes at an interval of 256 give 4 blocks, 1030
    // bytes give 5, the last with 6 bytes. A block without an entry gets the map's default, empty
    // metadata. The interval must be above 0, or the loop would not end.
    for (int i = 0; i * metaint < audio.size(); ++i)
        bytes += Server::block(audio.mid(qsizetype(i) * metaint, metaint), metadata.value(i));
    return bytes;
}

// The script that sends bytes split at the given offsets, each chunk in a read of its own.
Server::Script splitScript(const QByteArray& bytes, QList<qsizetype> splits, Server::Step end = Server::hold())
{
    Server::Script script{Server::awaitRequest()};
    qsizetype at = 0;
    // Offsets must rise. The total size is added as the last one, so 10 bytes split at {4} go out
    // as bytes 0 to 3 and 4 to 9, and an empty list means a single send.
    splits.append(bytes.size());
    for (const qsizetype split : splits) {
        script.append(Server::send(bytes.mid(at, split - at)));
        // TCP keeps no borders between sends; the pause gives the reader time to take this chunk
        // before the next one could join it.
        script.append(Server::pause(40));
        at = split;
    }
    // With the default hold the connection stays open and silent after the last byte, so the
    // reader sees no end of stream, only its read timeout.
    script.append(end);
    return script;
}

QString base64(const QByteArray& bytes) { return QString::fromLatin1(bytes.toBase64()); }

// One server and one reader for a test. The destructor stops the reader while all members still
// exist. They then go in reverse order, so the server, the gate and the reports outlast the
// fixture's hold on the reader.
struct Fixture {
    std::shared_ptr<RecordingReports> reports = std::make_shared<RecordingReports>();
    // The controller's reading gate.
    std::shared_ptr<AsyncGate> readingGate = std::make_shared<AsyncGate>();
    Server server;
    std::shared_ptr<ReaderModule> reader;

    explicit Fixture(const Server::Script& script, const QString& displayType = QStringLiteral("MP3"),
                     std::chrono::milliseconds readTimeout = 5000ms, std::chrono::milliseconds headerTimeout = 2000ms)
    {
        server.setScript(script);
        // The server is started before its URL is taken, and that URL is the only mirror on offer,
        // so the reader can connect nowhere else.
        server.start();
        reports->setMirrors({server.url()});
        ReaderModule::Options options;
        options.connector = {2000ms, headerTimeout};
        options.readTimeout = readTimeout;
        reader = ReaderModule::create(QStringLiteral("session"), QStringLiteral("server.example"),
                                      QStringLiteral("stream-7"), displayType, readingGate, reports, options);
    }

    ~Fixture() { stop(); }

    // The wait keeps the event loop running, so sockets and timers work while the start is under
    // way. False means that no stream was opened.
    bool start() { return QCoro::waitFor(reader->StartConnectionToTheStation()); }
    void stop()
    {
        // A stopped reader is left alone, so a test may call this itself and the destructor can
        // call it again. A reader whose start failed or whose stream was lost is NOTSTARTED and
        // still gets its stop.
        if (reader && reader->Status() != ReaderState::STOPPED)
            QCoro::waitFor(reader->StopConnectionToTheStation());
    }

    QList<RecordingReports::Call> tags() const { return reports->calls(QStringLiteral("TagsChanged")); }
};

} // namespace

class TestReaderModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void deliversEveryBlockWithNothingLost_data()
    {
        QTest::addColumn<QList<qsizetype>>("splits");
        QTest::addColumn<int>("playerMode");

        constexpr int metaint = 256;
        const qsizetype header = answerHeader("256").size();
        const qsizetype firstMetadata = header + metaint; // the length byte after block 0
        QTest::newRow("all in one read") << QList<qsizetype>{} << int(PlayerMode::Inline);
        QTest::newRow("header and audio apart") << QList<qsizetype>{header, header + 10} << int(PlayerMode::Inline);
        // Reads end right before and right after the length byte, so it arrives with neither audio
        // nor metadata beside it.
        QTest::newRow("length byte alone")
            << QList<qsizetype>{firstMetadata, firstMetadata + 1} << int(PlayerMode::OtherThread);
        // The first two cuts fall 4 and 29 bytes into the metadata of block 0, counted after its
        // length byte. The third skips three blocks of 256 + 1 bytes and then goes on by 55 bytes,
        // to allow for the title already sent.
        QTest::newRow("metadata split") << QList<qsizetype>{firstMetadata + 5, firstMetadata + 30,
                                                            header + 3 * (metaint + 1) + 48 + 7}
                                        << int(PlayerMode::OtherThread);
    }

    void deliversEveryBlockWithNothingLost()
    {
        QFETCH(QList<qsizetype>, splits);
        QFETCH(int, playerMode);
        constexpr int metaint = 256;
        constexpr int blocks = 12;
        const QByteArray audio = audioBytes(metaint * blocks);
        // Metadata follows the block it is keyed by and applies from the next one: key 0 titles
        // the audio from byte 256, key 2 the audio from byte 768.
        const QByteArray metadata = Server::titleMetadata("Artist - Song");
        const QByteArray bytes = answerHeader("256")
            + wire(audio, metaint, {{0, metadata}, {2, Server::titleMetadata("Next - One")}});
        Fixture fixture(splitScript(bytes, splits));
        QVERIFY(fixture.start());
        QCOMPARE(fixture.reader->Status(), ReaderState::STARTED);
        QCOMPARE(fixture.reader->IcyMetaint(), 256u);
        QCOMPARE(fixture.reader->StreamType(), MediaStreamType::MP3);
        QCOMPARE(fixture.reader->StreamFileExtensionType(), QStringLiteral(".mp3"));
        QCOMPARE(fixture.reader->IcyBitRate(), 128000u);
        const auto succeeded = fixture.reports->calls(QStringLiteral("ConnectionSucceeded"));
        QCOMPARE(succeeded.size(), 1);
        // The report names host, session, stream and the mirror in use, and ends with the whole
        // answer header as text.
        QCOMPARE(succeeded.at(0).arguments,
                 (QStringList{"server.example", "session", "stream-7", fixture.server.url(), "",
                              QString::fromLatin1(answerHeader("256"))}));

        StreamConsumers consumers(*fixture.reader, PlayerMode(playerMode), true);
        // The first block only serves the stream's parameters.
        const QByteArray delivered = audio.mid(metaint);
        // 12 blocks of 256 bytes less block 0 leave 2816 bytes for each consumer. The sizes are
        // awaited first, as comparing the contents too early would fail on a buffer that is still
        // filling.
        QTRY_COMPARE(consumers.recorderBytes().size(), delivered.size());
        QTRY_COMPARE(consumers.playerBytes().size(), delivered.size());
        QCOMPARE(consumers.recorderBytes(), delivered);
        QCOMPARE(consumers.playerBytes(), delivered);

        const auto tags = fixture.tags();
        QCOMPARE(tags.size(), 2);
        // A title is tied to the audio it starts with: argument 4 is the first 64 bytes of block 1
        // in Base64, and argument 6 is 256, the position where that block begins.
        QCOMPARE(tags.at(0).arguments.mid(0, 7),
                 (QStringList{"server.example", "session", "stream-7", base64("Artist - Song"),
                              base64(audio.mid(metaint, 64)), "0", QString::number(metaint)}));
        QCOMPARE(tags.at(1).arguments.at(3), base64("Next - One"));
        QCOMPARE(tags.at(1).arguments.at(4), base64(audio.mid(3 * metaint, 64)));
        QCOMPARE(tags.at(1).arguments.at(6), QString::number(3 * metaint));
        QVERIFY(tags.at(1).arguments.at(7).endsWith(u'Z'));
        QCOMPARE(fixture.reader->CurrentTitle(), QStringLiteral("Next - One"));
    }

    void decodesTitlesInTheirEncoding_data()
    {
        QTest::addColumn<QByteArray>("titleBytes");
        QTest::addColumn<QString>("title");

        const QString bjork = QStringLiteral("Bj\u00f6rk - J\u00f3ga");
        QTest::newRow("UTF-8") << bjork.toUtf8() << bjork;
        QTest::newRow("ISO-8859-1") << bjork.toLatin1() << bjork;
        // UTF-8 has to be tried first: Latin-1 accepts any bytes, so it would turn this title into
        // wrong letters without an error.
        QTest::newRow("UTF-8 beyond Latin-1")
            << QStringLiteral("\u041a\u0438\u043d\u043e - \u0413\u0440\u0443\u043f\u043f\u0430").toUtf8()
            << QStringLiteral("\u041a\u0438\u043d\u043e - \u0413\u0440\u0443\u043f\u043f\u0430");
        // Windows-1252 quotes: neither UTF-8 nor printable Latin-1, still sent as they came.
        const QByteArray cp1252("Caf\xe9 \x93Ol\xe9\x94");
        QTest::newRow("bytes of no declared encoding") << cp1252 << QString::fromLatin1(cp1252);
    }

    void decodesTitlesInTheirEncoding()
    {
        QFETCH(QByteArray, titleBytes);
        QFETCH(QString, title);
        const QByteArray audio = audioBytes(64 * 4);
        Fixture fixture(
            splitScript(answerHeader("64") + wire(audio, 64, {{1, Server::titleMetadata(titleBytes)}}), {}));
        QVERIFY(fixture.start());
        StreamConsumers consumers(*fixture.reader, PlayerMode::Inline, true);
        QTRY_COMPARE(fixture.tags().size(), 1);
        // The server compares the bytes the title had in the metadata; the display decodes them.
        QCOMPARE(QByteArray::fromBase64(fixture.tags().at(0).arguments.at(3).toLatin1()), titleBytes);
        QCOMPARE(fixture.reader->CurrentTitle(), title);
    }

    void reportsARepeatedTitleAgain()
    {
        const QByteArray audio = audioBytes(64 * 5);
        const QByteArray same = Server::titleMetadata("Same - Title");
        Fixture fixture(splitScript(answerHeader("64") + wire(audio, 64, {{1, same}, {2, same}}), {}));
        QVERIFY(fixture.start());
        StreamConsumers consumers(*fixture.reader, PlayerMode::Inline, true);
        // Both titles precede the last block in the stream, so once all 256 bytes are in, the
        // reports are counted without a further wait.
        QTRY_COMPARE(consumers.recorderBytes().size(), audio.size() - 64);
        // The reader drops no repeats: the same title after blocks 1 and 2 gives two reports, for
        // the audio from bytes 128 and 192.
        QCOMPARE(fixture.tags().size(), 2);
        QCOMPARE(fixture.tags().at(0).arguments.at(6), QStringLiteral("128"));
        QCOMPARE(fixture.tags().at(1).arguments.at(6), QStringLiteral("192"));
    }

    void readsTheLargestMetadataBlock()
    {
        const QByteArray audio = audioBytes(64 * 4);
        QByteArray metadata = Server::titleMetadata("Long - Title");
        // The length byte counts units of 16 bytes, so 255 * 16 = 4080 bytes is the most that a
        // metadata block can hold. The filler behind the title must not lead to a second report.
        metadata.append(255 * 16 - metadata.size(), 'x');
        QByteArray bytes = answerHeader("64") + wire(audio, 64, {{1, metadata}});
        Fixture fixture(splitScript(bytes, {}));
        QVERIFY(fixture.start());
        StreamConsumers consumers(*fixture.reader, PlayerMode::Inline, true);
        QTRY_COMPARE(consumers.recorderBytes().size(), audio.size() - 64);
        // A metadata size that is off by even one byte would shift the audio that follows, so
        // equal contents also prove that the length was read correctly.
        QCOMPARE(consumers.recorderBytes(), audio.mid(64));
        QCOMPARE(fixture.tags().size(), 1);
    }

    void refusesAnUnusableMetadataInterval_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<StreamFailure>("failure");

        // A missing field and an unusable value are told apart by two different failures.
        QTest::newRow("missing") << Server::header("ICY 200 OK", {"content-type: audio/mpeg"})
                                 << StreamFailure::MetaintMissing;
        QTest::newRow("0") << answerHeader("0") << StreamFailure::MetaintInvalid;
        QTest::newRow("huge") << answerHeader("2000000") << StreamFailure::MetaintInvalid;
        QTest::newRow("negative") << answerHeader("-1") << StreamFailure::MetaintInvalid;
        QTest::newRow("not a number") << answerHeader("eight") << StreamFailure::MetaintInvalid;
        // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit value can hold.
        QTest::newRow("beyond 32 bits") << answerHeader("4294967296") << StreamFailure::MetaintInvalid;
    }

    void refusesAnUnusableMetadataInterval()
    {
        QFETCH(QByteArray, header);
        QFETCH(StreamFailure, failure);
        // Audio follows the header, so the refusal comes from the interval and not from a lack of
        // data.
        Fixture fixture(splitScript(header + audioBytes(4096), {}));
        QVERIFY(!fixture.start());
        // A refused start goes back to NOTSTARTED rather than STOPPED, and it leaves no player
        // channel behind.
        QCOMPARE(fixture.reader->Status(), ReaderState::NOTSTARTED);
        QCOMPARE(fixture.reader->Failure(), failure);
        QCOMPARE(fixture.reports->count(QStringLiteral("ConnectionSucceeded")), 0);
        QTRY_COMPARE(fixture.reports->count(QStringLiteral("ConnectionFailed")), 1);
        QVERIFY(!fixture.reader->PlayerChannel());
    }

    void seesADeadStream_data()
    {
        QTest::addColumn<Server::Step>("end");
        QTest::addColumn<bool>("insideMetadata");
        QTest::addColumn<StreamFailure>("failure");

        QTest::newRow("end inside a metadata block") << Server::close() << true << StreamFailure::StreamEnded;
        QTest::newRow("end of stream") << Server::close() << false << StreamFailure::StreamEnded;
        QTest::newRow("reset") << Server::reset() << false << StreamFailure::StreamReset;
        // The connection stays open here, so nothing but the read timeout, 400 ms in this test,
        // can reveal the loss.
        QTest::newRow("stops sending") << Server::hold() << false << StreamFailure::StreamSilent;
    }

    void seesADeadStream()
    {
        QFETCH(Server::Step, end);
        QFETCH(bool, insideMetadata);
        QFETCH(StreamFailure, failure);
        const QByteArray audio = audioBytes(64 * 3);
        QByteArray bytes = answerHeader("64") + wire(audio, 64);
        // A fourth block arrives with all its 64 audio bytes. Its length byte of 2 then announces
        // 2 * 16 = 32 bytes of metadata, of which 16 come before the end. The block is incomplete
        // and must not be delivered, so the recorder is expected to hold the same bytes as in the
        // other rows.
        if (insideMetadata)
            bytes += audioBytes(64, 9) + char(2) + QByteArray("StreamTitle='cut");
        Server::Script script = splitScript(bytes, {}, end);
        Fixture fixture(script, QStringLiteral("MP3"), 400ms);
        std::atomic<int> lost = 0;
        std::atomic<StreamFailure> why = StreamFailure::None;
        // The handler may run on another thread, hence the atomics. The reason is stored before
        // the count is raised, so a test that sees 1 in lost also sees the reason that belongs to
        // it.
        fixture.reader->OnStreamLost.add([&](StreamFailure f) {
            why = f;
            ++lost;
        });
        QVERIFY(fixture.start());
        StreamConsumers consumers(*fixture.reader, PlayerMode::OtherThread, true);
        QTRY_COMPARE(lost.load(), 1);
        QCOMPARE(why.load(), failure);
        // A lost stream leaves the reader in NOTSTARTED, with the reason kept in Failure(); the
        // stop further down makes it STOPPED.
        QCOMPARE(fixture.reader->Status(), ReaderState::NOTSTARTED);
        QCOMPARE(fixture.reader->Failure(), failure);
        QCOMPARE(consumers.recorderBytes(), audio.mid(64));
        QTRY_COMPARE(fixture.reports->count(QStringLiteral("ConnectionEnded")), 1);
        // The loss has already reported the end, so this stop changes the state but must not add a
        // second ConnectionEnded.
        fixture.stop();
        QCOMPARE(fixture.reader->Status(), ReaderState::STOPPED);
        QCOMPARE(fixture.reports->count(QStringLiteral("ConnectionEnded")), 1);
        QCOMPARE(fixture.reports->calls(QStringLiteral("ConnectionEnded")).at(0).arguments.at(3), fixture.server.url());
    }

    void aLeavingPlayerDoesNotStallTheRecorder()
    {
        const QByteArray audio = audioBytes(64 * 20);
        Fixture fixture(splitScript(answerHeader("64") + wire(audio, 64), {}));
        QVERIFY(fixture.start());
        StreamConsumers consumers(*fixture.reader, PlayerMode::Never, true);
        // The player never takes its block, so the reader waits for it ...
        QTRY_COMPARE(consumers.playerBlocksOffered(), 1);
        // The recorder has block 1 but not block 2: the next block is held back until the player
        // is done with the current one.
        QCOMPARE(consumers.recorderBytes(), audio.mid(64, 64));
        // ... until it leaves.
        consumers.stopPlayer();
        // The departure counts as an answer to the open block, and the remaining blocks flow to
        // the recorder alone: 20 * 64 - 64 = 1216 bytes in all.
        QTRY_COMPARE(consumers.recorderBytes().size(), audio.size() - 64);
        QCOMPARE(consumers.recorderBytes(), audio.mid(64));
        QCOMPARE(consumers.playerBlocksOffered(), 1);
    }

    void pumpsManyBlocksOnAConstantStack()
    {
        constexpr int metaint = 64;
        constexpr int blocks = 100000;
        const QByteArray audio = audioBytes(qsizetype(metaint) * blocks, 3);
        QMap<int, QByteArray> metadata;
        // The keys 1, 9974 and so on up to 99731 give 11 titles, spread over the whole run.
        for (int i = 1; i < blocks; i += 9973)
            metadata.insert(i, Server::titleMetadata("Title " + QByteArray::number(i)));
        Fixture fixture(splitScript(answerHeader("64") + wire(audio, metaint, metadata), {}));
        QVERIFY(fixture.start());
        StreamConsumers consumers(*fixture.reader, PlayerMode::Inline, true);
        // 6,399,936 bytes have to arrive, so the limit is 240 seconds in place of the five that Qt
        // Test allows by default.
        QTRY_COMPARE_WITH_TIMEOUT(consumers.recorderBytes().size(), audio.size() - metaint, 240000);
        QTRY_COMPARE(consumers.playerBytes().size(), audio.size() - metaint);
        QVERIFY(consumers.recorderBytes() == audio.mid(metaint));
        QVERIFY(consumers.playerBytes() == audio.mid(metaint));
        QCOMPARE(fixture.tags().size(), metadata.size());
        // Recursion would need far more than this for 100,000 blocks.
        QVERIFY2(consumers.deepestStack() < 256 * 1024, qPrintable(QString::number(consumers.deepestStack())));
        // The stack limit above comes to less than 3 bytes a block, too little for even one frame
        // each. This flag checks the cause: a block delivered from inside a handler would nest one
        // level deeper each time.
        QVERIFY(!consumers.deliveredInsideAHandler());
    }

    void mapsTheStreamType_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("displayType");
        QTest::addColumn<MediaStreamType>("type");
        QTest::addColumn<QString>("extension");

        QTest::newRow("mp3") << QByteArray("audio/mpeg") << "MP3" << MediaStreamType::MP3 << ".mp3";
        // The content type and the display type have to agree. Where they differ, or the display
        // type is empty, the type is UNKNOWN and the extension empty, but the stream still starts.
        QTest::newRow("mpeg said AAC") << QByteArray("audio/mpeg") << "AAC" << MediaStreamType::UNKNOWN << "";
        QTest::newRow("no server type") << QByteArray("audio/mpeg") << "" << MediaStreamType::UNKNOWN << "";
        QTest::newRow("ogg") << QByteArray("application/ogg") << "MP3" << MediaStreamType::UNKNOWN << "";
    }

    void mapsTheStreamType()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QString, displayType);
        QFETCH(MediaStreamType, type);
        QFETCH(QString, extension);
        Fixture fixture(splitScript(answerHeader("64", contentType) + wire(audioBytes(256), 64), {}), displayType);
        QVERIFY(fixture.start());
        QCOMPARE(fixture.reader->StreamType(), type);
        QCOMPARE(fixture.reader->StreamFileExtensionType(), extension);
    }

    void readsSoundParametersFromTheFirstBlock_data()
    {
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("displayType");
        QTest::addColumn<MediaStreamType>("type");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bitRate");

        // Bit rates are in bit/s. A 0 marks a row whose exact rate is not fixed, for which the
        // test accepts a range.
        QTest::newRow("MP3 128 kbit/s stereo")
            << "lame" << QByteArray("audio/mpeg") << "MP3" << MediaStreamType::MP3 << 44100 << 2 << 128000;
        QTest::newRow("MP3 mono 32 kHz") << "lame" << QByteArray("audio/mpeg") << "MP3" << MediaStreamType::MP3 << 32000
                                         << 1 << 64000;
        QTest::newRow("AAC+") << "ffmpeg" << QByteArray("audio/aacp") << "AAC" << MediaStreamType::AACP << 44100 << 2
                              << 0;
        QTest::newRow("AAC") << "ffmpeg" << QByteArray("audio/aac") << "AAC" << MediaStreamType::AAC << 44100 << 2 << 0;
    }

    void readsSoundParametersFromTheFirstBlock()
    {
        QFETCH(QString, encoder);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, displayType);
        QFETCH(MediaStreamType, type);
        QFETCH(int, sampleRate);
        QFETCH(int, channels);
        QFETCH(int, bitRate);
        // The encoder name also selects the kind of fixture: ffmpeg rows get an ADTS file, lame
        // rows an MP3.
        const bool aac = encoder == QLatin1String("ffmpeg");
        // Both paths need sox. A missing tool skips this row only, and the other rows still run.
        if (QStandardPaths::findExecutable(aac ? QStringLiteral("ffmpeg") : QStringLiteral("lame")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
            QSKIP("the encoder or sox is not installed");
        QTemporaryDir dir;
        QString file;
        if (aac) {
            file = AudioFixtures::makeAdts(dir.path(), {64000, sampleRate, channels, 4.0});
        } else {
            Corvane::Tests::Mp3Spec spec;
            spec.bitRateKbps = bitRate / 1000;
            spec.sampleRate = sampleRate;
            spec.channels = channels;
            spec.seconds = 4.0;
            file = AudioFixtures::makeMp3(dir.path(), spec);
        }
        QVERIFY(!file.isEmpty());
        // At most three intervals are kept. Block 0 alone has to hold enough frames for the
        // parameters: 16000 bytes are one second at 128 kbit/s and two seconds at 64 kbit/s.
        const QByteArray audio = AudioFixtures::readFile(file).left(16000 * 3);
        Fixture fixture(splitScript(answerHeader("16000", contentType) + wire(audio, 16000), {}), displayType);
        QVERIFY(fixture.start());
        QCOMPARE(fixture.reader->StreamType(), type);
        QCOMPARE(fixture.reader->StreamFileExtensionType(), aac ? QStringLiteral(".aac") : QStringLiteral(".mp3"));
        QCOMPARE(fixture.reader->Id3SampleRate(), sampleRate);
        QCOMPARE(fixture.reader->Id3ChannelCount(), channels);
        // The AAC files are made with 64000 in their spec, but the rate found in the first block
        // need only come near it, between 40000 and 90000.
        if (bitRate > 0)
            QCOMPARE(fixture.reader->Id3BitRate(), bitRate);
        else
            QVERIFY(fixture.reader->Id3BitRate() > 40000 && fixture.reader->Id3BitRate() < 90000);
        // The player gets the rate found in the audio and not the one from the header: icy-br says
        // 128 in every row, yet the mono row expects 64000.
        QCOMPARE(fixture.reader->PlayerChannel()->BitRate(), fixture.reader->Id3BitRate());
    }

    void anAacStreamWithoutFramesDoesNotStart()
    {
        // The bytes are the same on every run, so it is settled that they hold no usable AAC
        // frames. MP3 streams of such bytes do start in the other tests; for AAC the missing
        // frames make the start fail.
        Fixture fixture(splitScript(answerHeader("256", "audio/aac") + wire(audioBytes(1024), 256), {}),
                        QStringLiteral("AAC"));
        QVERIFY(!fixture.start());
        QCOMPARE(fixture.reader->Status(), ReaderState::NOTSTARTED);
    }

    void byteCountsRestartAfterASessionSwitch()
    {
        const QByteArray audio = audioBytes(64 * 6);
        Fixture fixture(
            splitScript(answerHeader("64") + wire(audio, 64, {{3, Server::titleMetadata("After - Switch")}}), {}));
        QVERIFY(fixture.start());
        // The switch keeps the open connection and announces it once more under the new host and
        // session, so a second ConnectionSucceeded is expected.
        QCoro::waitFor(fixture.reader->SimulateConnectionToTheStation(QStringLiteral("session-2"),
                                                                      QStringLiteral("other.example")));
        QCOMPARE(fixture.reader->Status(), ReaderState::STARTED);
        QCOMPARE(fixture.reports->calls(QStringLiteral("ConnectionSucceeded")).size(), 2);
        QCOMPARE(fixture.reports->calls(QStringLiteral("ConnectionSucceeded")).at(1).arguments.mid(0, 2),
                 (QStringList{"other.example", "session-2"}));
        // Only block 0 has been read before the consumers join. Counted from the connection, block
        // 4 would begin at byte 256; counted from the switch it begins at 192.
        StreamConsumers consumers(*fixture.reader, PlayerMode::Inline, true);
        QTRY_COMPARE(fixture.tags().size(), 1);
        // Blocks 1 to 3 were read after the switch; the title applies from block 4 on.
        QCOMPARE(fixture.tags().at(0).arguments.at(6), QStringLiteral("192"));
        QCOMPARE(fixture.tags().at(0).arguments.at(1), QStringLiteral("session-2"));
    }

    // The reading steps copy the session for their reports: it changes only between two steps.
    void theNewSessionTakesEffectInsideTheReadingGate()
    {
        Fixture fixture(splitScript(answerHeader("64") + wire(audioBytes(64 * 4), 64), {}));
        QVERIFY(fixture.start());
        // Holding the gate plays the part of a reading step in progress: the switch begins but
        // cannot take effect. Waiting for the switch before the release would never end.
        auto reading = QCoro::waitFor(fixture.readingGate->lock());
        auto switching = fixture.reader->SimulateConnectionToTheStation(QStringLiteral("session-2"),
                                                                        QStringLiteral("other.example"));
        // A stop does not wait for the reading gate; its end report still has the old session.
        QCoro::waitFor(fixture.reader->StopConnectionToTheStation());
        QTRY_COMPARE(fixture.reports->count(QStringLiteral("ConnectionEnded")), 1);
        QCOMPARE(fixture.reports->calls(QStringLiteral("ConnectionEnded")).at(0).arguments.mid(0, 2),
                 (QStringList{"server.example", "session"}));
        // Only now can the switch go on, and it finds a reader that was stopped in the meantime.
        reading.release();
        QCoro::waitFor(std::move(switching));
        // A stopped reader is not announced again, and not left STARTING.
        QCOMPARE(fixture.reader->Status(), ReaderState::STOPPED);
        // This one report comes from the start; the switch adds none.
        QCOMPARE(fixture.reports->count(QStringLiteral("ConnectionSucceeded")), 1);
    }

    void aFailedSessionSwitchLosesTheStream()
    {
        const QByteArray audio = audioBytes(64 * 6);
        Fixture fixture(splitScript(answerHeader("64") + wire(audio, 64), {}));
        std::atomic<int> lost = 0;
        std::atomic<StreamFailure> why = StreamFailure::None;
        fixture.reader->OnStreamLost.add([&](StreamFailure f) {
            why = f;
            ++lost;
        });
        QVERIFY(fixture.start());
        // Set after the start, whose own report has to succeed, so that only the announcement of
        // the new session fails.
        fixture.reports->setFailing(QStringLiteral("ConnectionSucceeded"));
        QCoro::waitFor(fixture.reader->SimulateConnectionToTheStation(QStringLiteral("session-2"),
                                                                      QStringLiteral("other.example")));
        QCOMPARE(fixture.reader->Status(), ReaderState::NOTSTARTED);
        QCOMPARE(lost.load(), 1);
        QCOMPARE(why.load(), StreamFailure::SessionSwitchFailed);
        QCOMPARE(fixture.reader->Failure(), StreamFailure::SessionSwitchFailed);
        QTRY_COMPARE(fixture.reports->count(QStringLiteral("ConnectionEnded")), 1);
        // The end is reported under the new names, so host and session had already changed when
        // the announcement failed.
        QCOMPARE(fixture.reports->calls(QStringLiteral("ConnectionEnded")).at(0).arguments.mid(0, 2),
                 (QStringList{"other.example", "session-2"}));
        // Consumers that join now get nothing: the reader has ended.
        StreamConsumers consumers(*fixture.reader, PlayerMode::Inline, true);
        // The loss has been reported in full, so the stop adds neither an end report nor another
        // call of the handler.
        fixture.stop();
        QCOMPARE(fixture.reader->Status(), ReaderState::STOPPED);
        QVERIFY(consumers.recorderBytes().isEmpty());
        QCOMPARE(fixture.reports->count(QStringLiteral("ConnectionEnded")), 1);
        QCOMPARE(lost.load(), 1);
    }

    void aStopWhileConnectingCutsTheStartShort()
    {
        // The server sends the status line but never the end of the header, so the start hangs.
        // The header limit is 30 seconds; finishing within 10 proves that the stop cut the wait
        // short.
        Fixture fixture({Server::awaitRequest(), Server::send("ICY 200 OK\r\n"), Server::hold()}, QStringLiteral("MP3"),
                        5000ms, 30000ms);
        QElapsedTimer clock;
        clock.start();
        auto starting = fixture.reader->StartConnectionToTheStation();
        // Once the server has seen the request, the reader is waiting for the answer, which is the
        // moment the stop is meant to hit.
        QTRY_COMPARE(fixture.server.requests().size(), 1);
        QCOMPARE(fixture.reader->Status(), ReaderState::STARTING);
        QCoro::waitFor(fixture.reader->StopConnectionToTheStation());
        QVERIFY(!QCoro::waitFor(std::move(starting)));
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(fixture.reader->Status(), ReaderState::STOPPED);
        QVERIFY(fixture.reader->Terminated());
        // A start cut short by a stop counts neither as failed nor as succeeded; only the end is
        // reported.
        QCOMPARE(fixture.reports->count(QStringLiteral("ConnectionFailed")), 0);
        QCOMPARE(fixture.reports->count(QStringLiteral("ConnectionSucceeded")), 0);
        QTRY_COMPARE(fixture.reports->count(QStringLiteral("ConnectionEnded")), 1);
    }

    void stopOfAReaderThatNeverConnectedReportsTheEnd()
    {
        // Built without a Fixture, since no server and no mirrors are wanted: the reader is
        // stopped before any start.
        auto reports = std::make_shared<RecordingReports>();
        auto reader = ReaderModule::create(QStringLiteral("s"), QStringLiteral("h"), QStringLiteral("id"),
                                           QStringLiteral("MP3"), std::make_shared<AsyncGate>(), reports);
        QCoro::waitFor(reader->StopConnectionToTheStation());
        QCOMPARE(reader->Status(), ReaderState::STOPPED);
        QTRY_COMPARE(reports->count(QStringLiteral("ConnectionEnded")), 1);
        // The end is reported even so. The URL in argument 3 is empty because no mirror was ever
        // in use.
        QCOMPARE(reports->calls(QStringLiteral("ConnectionEnded")).at(0).arguments,
                 (QStringList{"h", "s", "id", "", ""}));
    }
};

// The test class has Q_OBJECT in a source file and not in a header, so its moc output has to be
// included here, after the class.
CORVANE_TEST_MAIN(TestReaderModule)
#include "tst_ReaderModule.moc"
