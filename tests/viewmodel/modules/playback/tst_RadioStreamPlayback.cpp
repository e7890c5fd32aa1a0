/*
 * Plays radio stations from server to audio sink and checks the samples, their stamps, their pace,
 * and how playback ends or pauses. A Station makes an audio file and serves it, RadioFixture runs
 * the reader against the url and taps the channel's bytes, and Playback joins the reader's player
 * channel to a MediaPlayer that plays into a SinkCapture. The tests start server, fixture and
 * playback in that order. As locals these are destroyed in reverse, so the player goes before the
 * reader and the reader before its server.
 */
#include "controller/DataChannel.h"
#include "platform/media/MediaPlayer.h"
#include "tests/helpers/TestMain.h"
#include "tests/platform/media/SinkCapture.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/IcecastServer.h"
#include "tests/support/ScriptedStreamServer.h"
#include "tests/viewmodel/modules/playback/RadioFixture.h"
#include "viewmodel/modules/playback/MediaStream.h"
#include "viewmodel/modules/playback/MediaStreamFactory.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using Corvane::Common::ReaderState;
using Corvane::Platform::EventSubscription;
using Corvane::Platform::MediaPlayer;
using Corvane::Tests::AacSpec;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::IcecastServer;
using Corvane::Tests::Mp3Spec;
using Corvane::Tests::RadioFixture;
using Corvane::Tests::ScriptedStreamServer;
using Corvane::Tests::SinkCapture;
using Corvane::ViewModel::Modules::Playback::MediaStream;
using Corvane::ViewModel::Modules::Playback::MediaStreamFactory;

namespace {

// Stamps, durations and arrival times are all counted in nanoseconds, so this turns seconds or
// sample counts into the same unit.
constexpr qint64 Second = 1000000000;

// Scripted sends what the test's script says, while Icecast is a real server fed at the audio's
// own rate. Rows on Icecast are skipped where its tools are not installed.
enum class Peer { Scripted, Icecast };

// A station on one of the two peers, made from an audio file at test time.
struct Station {
    Peer peer = Peer::Scripted;
    bool mp3 = true;
    int metaint = 8192;
    int rate = 44100;
    bool vbr = false;
    double seconds = 8.0;

    // Only the server for the chosen peer is made. The station owns it, so url answers only as
    // long as the Station lives.
    std::unique_ptr<ScriptedStreamServer> scripted;
    std::unique_ptr<IcecastServer> icecast;
    QString url;

    // Makes the audio file in dir, then starts the chosen peer and fills in url. On failure it
    // returns false with the reason in error, and url stays empty. The directory has to outlive
    // the station, because icecast is given the file's path and not its bytes.
    bool start(const QString& dir, QString* error)
    {
        QString file;
        if (mp3) {
            Mp3Spec spec;
            spec.sampleRate = rate;
            spec.vbr = vbr;
            spec.seconds = seconds;
            file = AudioFixtures::makeMp3(dir, spec);
        } else {
            file = AudioFixtures::makeAdts(dir, AacSpec{128000, rate, 2, seconds});
        }
        if (file.isEmpty()) {
            *error = QStringLiteral("no audio fixture");
            return false;
        }
        const QByteArray audio = AudioFixtures::readFile(file);
        const QByteArray contentType = mp3 ? "audio/mpeg" : "audio/aac";
        if (peer == Peer::Scripted) {
            scripted = std::make_unique<ScriptedStreamServer>();
            scripted->setScript(RadioFixture::loopedStation(audio, metaint, contentType));
            if (!scripted->start(error))
                return false;
            url = scripted->url();
            return true;
        }
        IcecastServer::Options options;
        options.intakeFile = file;
        options.ownSource = true;
        options.mount = mp3 ? QStringLiteral("/m.mp3") : QStringLiteral("/m.aac");
        options.contentType = QString::fromLatin1(contentType);
        // The feed runs at the file's mean byte rate, so a listener gets one second of audio per
        // second. A file of 128000 bytes lasting 8 seconds is fed at 16000 bytes a second.
        options.feedBytesPerSecond = qint64(std::llround(double(audio.size()) / seconds));
        icecast = std::make_unique<IcecastServer>(options);
        if (!icecast->start(error))
            return false;
        url = icecast->streamUrl().toString();
        return true;
    }
};

// The parser's stamps: from the first on, each buffer starts where the one before ended, give
// or take less than one frame.
QString stampFault(const QList<SinkCapture::Buffer>& buffers, qint64 frame)
{
    // No buffers at all counts as a fault, otherwise a player that stayed silent would pass.
    if (buffers.isEmpty())
        return QStringLiteral("no audio");
    for (qsizetype i = 1; i < buffers.size(); ++i) {
        const SinkCapture::Buffer& before = buffers.at(i - 1);
        const SinkCapture::Buffer& now = buffers.at(i);
        // Missing times are looked for first, because a negative stamp or duration would spoil the
        // sums below.
        if (now.pts < 0 || before.duration < 0)
            return QStringLiteral("buffer %1 has no time").arg(i);
        if (now.pts < before.pts)
            return QStringLiteral("buffer %1 goes back: %2 after %3").arg(i).arg(now.pts).arg(before.pts);
        // At 48 kHz an MP3 frame is 24 ms. After a buffer at 0 that lasts 24 ms, the next one
        // passes if it starts later than 0 and earlier than 48 ms.
        if (std::abs(now.pts - (before.pts + before.duration)) >= frame)
            return QStringLiteral("buffer %1 at %2 leaves a gap after %3 + %4")
                .arg(i)
                .arg(now.pts)
                .arg(before.pts)
                .arg(before.duration);
    }
    // An empty string means that no fault was found, and the callers test for exactly that.
    return {};
}

} // namespace

// Lets Peer travel through the data tables, in addColumn and QFETCH. The macro specializes a Qt
// template, so it has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(Peer)

// A station's player-channel blocks through the stream classes into the player, against real
// stations and the player's real pipeline.
class TestRadioStreamPlayback : public QObject {
    Q_OBJECT

    struct Playback {
        // Outlives the player, whose streaming threads write into it until its end.
        std::unique_ptr<SinkCapture> capture;
        MediaPlayer player{MediaPlayer::Settings{QByteArrayLiteral("fakesink sync=true")}};
        std::shared_ptr<MediaStream> stream;
        int ended = 0;
        // Being the last member, the subscription is destroyed before the player it belongs to and
        // the counter it writes. The handler captures this, so a Playback has to stay where it was
        // made.
        EventSubscription endedToken = player.ended.subscribe([this] { ++ended; });

        // In the player component's order: the stream, the channel started, the source set,
        // play.
        bool start(RadioFixture& fixture, bool sync)
        {
            // The sink has to be with the player before play() builds on it. Tests that need
            // playback to run by the clock pass sync as true; those that only compare content pass
            // false and need not wait for it.
            capture = std::make_unique<SinkCapture>(sync);
            player.setAudioSink(capture->element());
            stream = MediaStreamFactory::GetMediaStreamByStreamType(fixture.reader());
            // Without a stream for the reader's type nothing has been started yet, so the caller
            // gets false and the channel is untouched.
            if (!stream)
                return false;
            fixture.reader()->PlayerChannel()->StartStreamChannel();
            player.setStreamSource(stream->MediaSource());
            player.play();
            return true;
        }
    };

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void samplesEqualTheFileDecodeOfTheSameBytes_data()
    {
        // The metaint sets how a block is cut: 8192 gives two samples of 4096, 24576 stays whole.
        // Scripted rows can ask for many blocks, but icecast delivers at playing speed, so those
        // rows wait for 8 only. Eight blocks of 16000 are 128000 bytes, about 8 seconds at the AAC
        // row's 128 kbit/s.
        QTest::addColumn<Peer>("peer");
        QTest::addColumn<bool>("mp3");
        QTest::addColumn<int>("metaint");
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("vbr");
        QTest::addColumn<int>("blocks");
        QTest::newRow("MP3 at metaint 8192, two samples a block") << Peer::Scripted << true << 8192 << 44100 << false
                                                                  << 40;
        QTest::newRow("MP3 at metaint 24576, one sample a block, 48 kHz VBR")
            << Peer::Scripted << true << 24576 << 48000 << true << 12;
        QTest::newRow("MP3 at metaint 16000 from icecast, 48 kHz") << Peer::Icecast << true << 16000 << 48000 << false
                                                                   << 8;
        QTest::newRow("ADTS AAC at metaint 16000 from icecast, samples spanning blocks")
            << Peer::Icecast << false << 16000 << 44100 << false << 8;
    }

    // Also: a reader that stops in the middle of the stream ends the player's stream.
    void samplesEqualTheFileDecodeOfTheSameBytes()
    {
        QFETCH(Peer, peer);
        QFETCH(bool, mp3);
        QFETCH(int, metaint);
        QFETCH(int, rate);
        QFETCH(bool, vbr);
        QFETCH(int, blocks);
        if (peer == Peer::Icecast && !IcecastServer::toolsPresent())
            QSKIP("icecast2 or the audio tools are not installed");
        QTemporaryDir dir;
        Station station{.peer = peer, .mp3 = mp3, .metaint = metaint, .rate = rate, .vbr = vbr};
        QString error;
        QVERIFY2(station.start(dir.path(), &error), qPrintable(error));
        RadioFixture fixture(station.url, mp3 ? QStringLiteral("MP3") : QStringLiteral("AAC"));
        QVERIFY(fixture.start());
        // The reader must have taken the metaint the row asked for, or the row would test another
        // way of cutting than its name says.
        QCOMPARE(fixture.reader()->IcyMetaint(), quint32(metaint));
        Playback playback;
        QVERIFY(playback.start(fixture, false));

        // At least this many, not exactly: the reader runs on between two looks at the counter.
        QTRY_VERIFY_WITH_TIMEOUT(fixture.blocks() >= blocks, 60000);
        // Stopping the reader is what ends the stream here. The player then plays out what it
        // holds and reports the end once, so every sample is in the capture before it is compared.
        fixture.stop();
        QTRY_COMPARE_WITH_TIMEOUT(playback.ended, 1, 15000);
        QCOMPARE(playback.player.state(), MediaPlayer::State::Paused);
        // The player has left the channel.
        QVERIFY(!fixture.reader()->PlayerChannel()->InUse());

        // The reference is decoded from the very bytes the channel carried, not from the station's
        // file. It therefore has the same start, the same joins where the station repeats and the
        // same cut at the end, and the two results can be compared byte for byte.
        const QString heard = dir.filePath(QStringLiteral("channel.bin"));
        QFile file(heard);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fixture.tapped());
        file.close();
        const std::optional<QByteArray> reference = SinkCapture::decodeFile(heard, mp3);
        QVERIFY(reference && !reference->isEmpty());
        const QByteArray pcm = playback.capture->pcm();
        // Sizes are compared first, since a difference in length then shows up as two numbers and
        // not just as unequal data.
        QCOMPARE(pcm.size(), reference->size());
        QVERIFY2(pcm == *reference, "the player's samples differ from the file's");
        // An MP3 frame holds 1152 samples and an AAC frame 1024. Multiplying before dividing keeps
        // the precision: 1024 * 1000000000 / 44100 gives 23219954 ns, while dividing first would
        // round the sample's length.
        const qint64 frame = (mp3 ? 1152 : 1024) * Second / rate;
        const QString fault = stampFault(playback.capture->buffers(), frame);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void playsInStepWithTheClock_data()
    {
        // The two rows differ in who sets the pace. The scripted station does not hold the reader
        // back, so the player has to; icecast is itself fed at the audio's rate.
        QTest::addColumn<Peer>("peer");
        QTest::addColumn<bool>("mp3");
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("vbr");
        QTest::newRow("MP3 48 kHz VBR paced by the player") << Peer::Scripted << true << 48000 << true;
        QTest::newRow("ADTS AAC from icecast") << Peer::Icecast << false << 44100 << false;
    }

    // Thirty seconds of wall clock play thirty seconds of audio: the times are the audio's.
    void playsInStepWithTheClock()
    {
        QFETCH(Peer, peer);
        QFETCH(bool, mp3);
        QFETCH(int, rate);
        QFETCH(bool, vbr);
        if (peer == Peer::Icecast && !IcecastServer::toolsPresent())
            QSKIP("icecast2 or the audio tools are not installed");
        QTemporaryDir dir;
        // The metaint is the same for both rows, and the limit on bytes read at the end of the
        // test counts its blocks with this 16000.
        Station station{.peer = peer, .mp3 = mp3, .metaint = 16000, .rate = rate, .vbr = vbr, .seconds = 40.0};
        QString error;
        QVERIFY2(station.start(dir.path(), &error), qPrintable(error));
        RadioFixture fixture(station.url, mp3 ? QStringLiteral("MP3") : QStringLiteral("AAC"));
        QVERIFY(fixture.start());
        Playback playback;
        QVERIFY(playback.start(fixture, true));

        // The first three seconds are left out of the measurement, because filling the queues at
        // the start says nothing about the steady pace.
        constexpr qint64 settle = 3 * Second;
        constexpr qint64 span = 30 * Second;
        // The time from the first arrival to the latest, read anew at each poll. With fewer than
        // two buffers there is no span yet, so it is 0.
        const auto wallSpan = [&] {
            const QList<SinkCapture::Buffer> buffers = playback.capture->buffers();
            return buffers.size() < 2 ? 0 : buffers.last().arrived - buffers.first().arrived;
        };
        QTRY_VERIFY_WITH_TIMEOUT(wallSpan() >= settle + span, 90000);
        // One copy serves all the sums below, since the player is still running and goes on adding
        // buffers.
        const QList<SinkCapture::Buffer> buffers = playback.capture->buffers();
        const int channels = playback.capture->channels();
        QCOMPARE(playback.capture->rate(), rate);
        QVERIFY(channels > 0);

        // Where each buffer's audio starts, counted in samples, against when it arrived. A busy
        // machine only makes buffers late, never early: the earliest arrival of a window shows
        // where the clock stood.
        const qint64 start = buffers.first().arrived + settle;
        const qint64 end = start + span;
        qint64 audio = 0;
        qint64 firstOffset = std::numeric_limits<qint64>::max();
        qint64 lastOffset = std::numeric_limits<qint64>::max();
        for (const SinkCapture::Buffer& buffer : buffers) {
            // How far the arrival lies behind the audio played before this buffer. At 48 kHz,
            // 240000 samples are 5 seconds, so a buffer that arrives at 5.1 seconds has an offset
            // of 0.1 seconds. In step with the clock this stays level; audio that runs slow makes
            // it grow.
            const qint64 offset = buffer.arrived - audio * Second / rate;
            // The offsets are taken from the first two and the last two seconds of the span. With
            // the first arrival at 0, those are 3 to 5 and 31 to 33 seconds.
            if (buffer.arrived >= start && buffer.arrived < start + 2 * Second)
                firstOffset = std::min(firstOffset, offset);
            if (buffer.arrived >= end - 2 * Second && buffer.arrived < end)
                lastOffset = std::min(lastOffset, offset);
            // Counted after the offset is taken, so audio is the start of a buffer and not its
            // end. A sample takes 4 bytes in each channel: 9216 bytes in stereo are 1152 samples.
            audio += buffer.bytes / (4 * channels);
        }
        // The change of offset as a share of the span. The limit of 0.02 allows 0.6 seconds over
        // the 30.
        const double drift = double(lastOffset - firstOffset) / double(span);
        QVERIFY2(std::abs(drift) <= 0.02, qPrintable(QStringLiteral("audio ran %1 % off the clock").arg(drift * 100)));

        const qint64 frame = (mp3 ? 1152 : 1024) * Second / rate;
        const QString fault = stampFault(buffers, frame);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        // The reader was held to the player's pace: it read no more than what played, the
        // player's queue and the blocks on their way.
        const double played = double(audio) / rate;
        const QByteArray tapped = fixture.tapped();
        const double byteRate = double(fixture.reader()->Id3BitRate()) / 8.0;
        // Ten seconds of audio for the queue and four blocks on their way are allowed on top of
        // what played. At 128 kbit/s, which is 16000 bytes a second, 33 seconds played allow 16000
        // * 43 + 64000 = 752000 bytes. A reader running free from the scripted station would soon
        // pass that.
        QVERIFY2(double(tapped.size()) <= byteRate * (played + 10.0) + 4.0 * 16000,
                 qPrintable(QStringLiteral("%1 bytes read for %2 s played").arg(tapped.size()).arg(played)));
    }

    void aLostStreamEndsThePlayback()
    {
        QTemporaryDir dir;
        Mp3Spec spec;
        spec.seconds = 10.0;
        const QString file = AudioFixtures::makeMp3(dir.path(), spec);
        QVERIFY(!file.isEmpty());
        const QByteArray audio = AudioFixtures::readFile(file);
        // The script below takes 81920 bytes from the file; a shorter file would give fewer than
        // ten blocks and upset the count at the end.
        QVERIFY(audio.size() >= 10 * 8192);
        // Ten blocks, then the station's connection ends.
        ScriptedStreamServer::Script script = RadioFixture::loopedStation(audio.left(10 * 8192), 8192);
        // The looped script's last step is put back as a plain send of the same bytes, so that the
        // close appended after it is reached.
        script.last() = ScriptedStreamServer::send(script.last().bytes);
        script.append(ScriptedStreamServer::close());
        ScriptedStreamServer server;
        server.setScript(script);
        QVERIFY(server.start());
        RadioFixture fixture(server.url(), QStringLiteral("MP3"));
        QVERIFY(fixture.start());
        Playback playback;
        QVERIFY(playback.start(fixture, false));
        // The reader notices the loss first and stops; the player's end follows from that. Waiting
        // for them one after the other shows which half failed.
        QTRY_COMPARE_WITH_TIMEOUT(fixture.reader()->Status(), ReaderState::NOTSTARTED, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(playback.ended, 1, 15000);
        // Every block the reader handed out was heard: nine behind the one it kept for itself.
        QCOMPARE(fixture.blocks(), 9);
        QVERIFY(!fixture.reader()->PlayerChannel()->InUse());
    }

    void aPauseLeavesTheChannel()
    {
        QTemporaryDir dir;
        Station station;
        QString error;
        QVERIFY2(station.start(dir.path(), &error), qPrintable(error));
        RadioFixture fixture(station.url, QStringLiteral("MP3"));
        QVERIFY(fixture.start());
        // With the fixture's tap gone, the handlers looked for on the channel below can only be
        // those of the player's stream.
        fixture.untap();
        Playback playback;
        QVERIFY(playback.start(fixture, true));
        QTRY_COMPARE_WITH_TIMEOUT(playback.player.state(), MediaPlayer::State::Playing, 15000);
        const std::shared_ptr<Corvane::Controller::DataChannel> channel = fixture.reader()->PlayerChannel();
        QVERIFY(channel->InUse());
        QVERIFY(channel->OnChannelIsFilled.hasHandlers());
        playback.player.pause();
        // Checked without waiting: the stream has to be off the channel by the time pause()
        // returns.
        QVERIFY(!channel->InUse());
        QVERIFY(!channel->OnChannelIsFilled.hasHandlers());
        QVERIFY(!channel->OnChannelIsClosed.hasHandlers());
        // Only the player leaves. The reader goes on with the station.
        QCOMPARE(fixture.reader()->Status(), ReaderState::STARTED);
        // Its stream is done with: nothing of it stays behind the player.
        const std::weak_ptr<MediaStream> gone = playback.stream;
        // The test's own reference is the last one allowed. If the player or a channel handler
        // still held the stream, the weak pointer would not expire.
        playback.stream.reset();
        QVERIFY(gone.expired());
    }

private:
    QTemporaryDir m_dir;
};

// The class with Q_OBJECT is defined in a .cpp, so moc's output for it is included here, after the
// class.
CORVANE_TEST_MAIN(TestRadioStreamPlayback)
#include "tst_RadioStreamPlayback.moc"
