/*
 * Drives MediaPlayer through GStreamer and watches what it reports: which sources it takes, its
 * states, seeking, volume, certificate checks, and radio streams fed in pieces through
 * RadioStreamSource. A typical test makes a player, lets a Seen record its events, sets a source,
 * calls play() and runs the event loop until a state, an event or a counter arrives. Where the
 * exact sound matters, a SinkCapture collects the samples, which are compared with a separate
 * decoding of the same bytes. The tests share two MP3 files made once in initTestCase().
 */
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerKeeper.h"
#include "platform/media/RadioStreamSource.h"
#include "platform/net/HttpClient.h"
#include "tests/helpers/TestMain.h"
#include "tests/platform/media/SinkCapture.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gst/gst.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

using namespace std::chrono_literals;
using Corvane::Platform::HttpClient;
using Corvane::Platform::HttpClientSettings;
using Corvane::Platform::MediaPlayer;
using Corvane::Platform::PlayerKeeper;
using Corvane::Platform::RadioStreamSource;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::HttpTestRoute;
using Corvane::Tests::HttpTestServer;
using Corvane::Tests::Mp3Spec;
using Corvane::Tests::SinkCapture;
using Corvane::Tests::TestCertificate;
using State = MediaPlayer::State;

namespace {

// With sync=true the fakesink holds each buffer until its time on the clock, so 1.5 seconds of
// audio take about that long to play. Without it a file would rush through, and states such as
// Playing could be over before a test looks.
MediaPlayer::Settings clocked() { return {QByteArrayLiteral("fakesink sync=true")}; }

// What a player raised, in order.
struct Seen {
    // The handlers capture this, so a Seen must stay where it was constructed. The tests declare
    // it after the player, which means it is destroyed before the player.
    explicit Seen(MediaPlayer& player)
    {
        stateToken = player.stateChanged.subscribe([this](State state) { states.append(state); });
        openedToken = player.opened.subscribe([this](std::chrono::milliseconds length) { opened.append(length); });
        endedToken = player.ended.subscribe([this] { ++ended; });
        failedToken = player.failed.subscribe([this](const QString& text) { failures.append(text); });
        positionToken = player.positionChanged.subscribe([this](std::chrono::milliseconds at) { positions.append(at); });
    }
    QList<State> states;
    QList<std::chrono::milliseconds> opened;
    int ended = 0;
    QStringList failures;
    QList<std::chrono::milliseconds> positions;
    // Declared last, so the tokens are destroyed first, while the lists the handlers append to
    // still exist.
    Corvane::Platform::EventSubscription stateToken, openedToken, endedToken, failedToken, positionToken;
};

// Float samples; a muted negative sample is -0.
bool allZero(const QByteArray& pcm)
{
    // An empty buffer counts as all zero, so a caller has to check the size itself. Bytes after
    // the last whole float are left out by the division.
    const auto* samples = reinterpret_cast<const float*>(pcm.constData());
    for (qsizetype i = 0; i < pcm.size() / qsizetype(sizeof(float)); ++i) {
        // Compared as numbers, not as bytes: -0.0f equals 0.0f, although its sign bit is set and a
        // byte comparison with zeros would fail.
        if (samples[i] != 0.0f)
            return false;
    }
    return true;
}

} // namespace

class TestMediaPlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Mp3Spec spec;
        // The short file is for tests that play to the end or only need some source; the
        // six-second one leaves time to seek, pause, run a feed dry and fill a queue.
        spec.seconds = 1.5;
        m_shortFile = AudioFixtures::makeMp3(m_dir.path(), spec);
        QVERIFY(!m_shortFile.isEmpty());
        // Frames only, as a station sends them: no info frame whose gapless length a file's
        // decoding would apply.
        m_longFile = m_dir.filePath(QStringLiteral("long.mp3"));
        QVERIFY(AudioFixtures::makeMp3At(m_longFile, 6.0, {QStringLiteral("-t"), QStringLiteral("--cbr")}));
    }

    // Qt Test calls this after each row, also after a failed one. The default settings are static
    // and outlive a test, so without the reset the CA file of the HTTPS test would still be set
    // for the tests after it.
    void cleanup() { HttpClient::setDefaultSettings(HttpClientSettings()); }

    void opensOnlyHttpAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("taken");
        QTest::newRow("http is taken") << "http://127.0.0.1:9/episode.mp3" << true;
        QTest::newRow("https is taken") << "https://example.org/episode.mp3" << true;
        QTest::newRow("a local file is refused") << "file:///etc/hostname" << false;
        QTest::newRow("a descriptor is refused") << "fd://0" << false;
        QTest::newRow("another scheme is refused") << "ftp://example.org/episode.mp3" << false;
        QTest::newRow("an address without a host is refused") << "http:///episode.mp3" << false;
        QTest::newRow("no address is refused") << "" << false;
    }

    void opensOnlyHttpAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, taken);
        MediaPlayer player(clocked());
        // The file gives the refused rows something to lose: without it hasSource() would be false
        // anyway, and the last check would not show that a refused address drops the earlier
        // source.
        QVERIFY(player.setFileSource(m_shortFile));
        QCOMPARE(player.setUriSource(QUrl(address)), taken);
        // A refused address leaves no source behind, not even the one before.
        QCOMPARE(player.hasSource(), taken);
    }

    void aNewSourceWaitsForPlay()
    {
        MediaPlayer player(clocked());
        Seen seen(player);
        QVERIFY(!MediaPlayer::autoPlay());
        QVERIFY(player.setFileSource(m_shortFile));
        // The wait runs the event loop, so a source that did open by itself would have 300 ms to
        // report it before the checks below.
        QTest::qWait(300);
        QCOMPARE(player.state(), State::None);
        QVERIFY(seen.opened.isEmpty());
    }

    void aSourceWaitsForItsVideoSink_data()
    {
        QTest::addColumn<bool>("play");
        QTest::newRow("play is carried out once the sink is ready") << true;
        QTest::newRow("pause opens the source paused once the sink is ready") << false;
    }
    // A video sink that is not ready would fail the source if it opened now: the source stays
    // closed until the sink is ready, then does what was asked last.
    void aSourceWaitsForItsVideoSink()
    {
        QFETCH(bool, play);
        MediaPlayer player(clocked());
        Seen seen(player);
        GstElement* sink = gst_element_factory_make("fakesink", nullptr);
        QVERIFY(sink);
        // A new element comes with a floating reference. Sinking it makes the reference the test's
        // own, so the element stays valid through setVideoSink(), and the unref after the call
        // gives exactly this reference back.
        gst_object_ref_sink(sink);
        player.setVideoSink(sink, false);
        gst_object_unref(sink);
        QVERIFY(player.setFileSource(m_longFile));
        if (play)
            player.play();
        else
            player.pause();
        // Opening is reported at once, although nothing opens yet: the state follows the request,
        // and the opened event follows the sink.
        QCOMPARE(player.state(), State::Opening);
        // This wait is meant to time out. qWaitFor() returns false when opened was not raised
        // within 300 ms, and that is the result wanted while the sink is not ready.
        QVERIFY(!QTest::qWaitFor([&] { return !seen.opened.isEmpty(); }, 300));
        player.setVideoSinkReady();
        // The size has to be exactly 1: the held-back request is carried out once, not again for
        // each call that came before the sink was ready.
        QTRY_COMPARE_WITH_TIMEOUT(seen.opened.size(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), play ? State::Playing : State::Paused, 10000);
        QVERIFY(seen.failures.isEmpty());
        // Ready stays ready: the next source opens at once.
        QVERIFY(player.setFileSource(m_shortFile));
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Playing, 10000);
        player.stop();
        player.setVideoSink(nullptr);
    }

    void aFilePlaysThroughItsStatesToTheEnd()
    {
        MediaPlayer player(clocked());
        Seen seen(player);
        QVERIFY(player.setFileSource(m_shortFile));
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(seen.ended, 1, 10000);
        // value() gives a default state when fewer states were recorded, where at() would stop on
        // an assertion in a debug build.
        QCOMPARE(seen.states.value(0), State::Opening);
        QCOMPARE(seen.states.value(1), State::Playing);
        // Reaching the end leaves the player Paused. None is what stop() and a failed source leave
        // behind.
        QCOMPARE(seen.states.last(), State::Paused);
        QCOMPARE(seen.opened.size(), 1);
        // The length must lie between 1400 and 1600 ms, both excluded, since an encoder adds
        // padding to the 1500 ms that were asked for.
        QVERIFY2(std::abs(seen.opened.first().count() - 1500) < 100, qPrintable(QString::number(seen.opened.first().count())));
        QVERIFY(seen.failures.isEmpty());
        // Polled while it played, always forward.
        QVERIFY(seen.positions.size() >= 3);
        for (qsizetype i = 1; i < seen.positions.size(); ++i)
            QVERIFY(seen.positions.at(i) > seen.positions.at(i - 1));
    }

    void seeksOnceOpenedAndBeforeIt()
    {
        MediaPlayer player(clocked());
        Seen seen(player);
        QVERIFY(player.setFileSource(m_longFile));
        // Asked before the source has opened: done when it has.
        player.setPosition(3000ms);
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Playing, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 3000ms, 5000);
        // The duration is that of the whole six-second file; a seek to 3000 ms does not shorten it
        // to what is left.
        QVERIFY(player.naturalDuration() > 5900ms);
        player.setPosition(500ms);
        // The position was at 3000 ms or more before this seek and playing only moves it forward,
        // so a value under 2500 ms can only come from the jump back. The lower bound refuses a
        // landing before the 500 ms asked for.
        QTRY_VERIFY_WITH_TIMEOUT(player.position() >= 500ms && player.position() < 2500ms, 5000);
    }

    void pauseAndPlayAgain()
    {
        MediaPlayer player(clocked());
        QVERIFY(player.setFileSource(m_longFile));
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Playing, 10000);
        player.pause();
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Paused, 5000);
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Playing, 5000);
        player.stop();
        // Checked without waiting: stop() has to reach None and drop the source before it returns,
        // while pause() and play() above are given time to take effect.
        QCOMPARE(player.state(), State::None);
        QVERIFY(!player.hasSource());
    }

    void volumeIsKeptBetweenZeroAndOne_data()
    {
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("kept");
        QTest::newRow("inside is kept") << 0.557 << 0.557;
        QTest::newRow("zero is kept") << 0.0 << 0.0;
        QTest::newRow("below zero is zero") << -0.25 << 0.0;
        QTest::newRow("above one is one") << 3.0 << 1.0;
        QTest::newRow("infinity is one") << std::numeric_limits<double>::infinity() << 1.0;
        // Comparisons with NaN are false, so a clamp made of less-than and greater-than tests
        // would let it through. The 0.3 expected here is the volume the test body sets first.
        QTest::newRow("not a number keeps the volume") << std::numeric_limits<double>::quiet_NaN() << 0.3;
    }

    void volumeIsKeptBetweenZeroAndOne()
    {
        QFETCH(double, given);
        QFETCH(double, kept);
        MediaPlayer player(clocked());
        // A starting value that differs from both limits: after the NaN row, 0.3 shows that the
        // old volume was kept and not replaced by 0 or 1.
        player.setVolume(0.3);
        player.setVolume(given);
        QCOMPARE(player.volume(), kept);
    }

    void volumeZeroIsSilence_data()
    {
        QTest::addColumn<double>("volume");
        QTest::addColumn<bool>("silent");
        QTest::newRow("at zero nothing is heard") << 0.0 << true;
        QTest::newRow("at one the file is heard") << 1.0 << false;
    }

    void volumeZeroIsSilence()
    {
        QFETCH(double, volume);
        QFETCH(bool, silent);
        // Outlives the player, whose streaming threads write into it until its end.
        SinkCapture capture(false);
        MediaPlayer player(clocked());
        player.setAudioSink(capture.element());
        Seen seen(player);
        // Set before there is a source, so the volume has to hold for a file that is opened later,
        // from its first sample on.
        player.setVolume(volume);
        QVERIFY(player.setFileSource(m_shortFile));
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(seen.ended, 1, 10000);
        const QByteArray pcm = capture.pcm();
        // That is 176,400 bytes, or 44,100 float samples. allZero() is true for an empty buffer,
        // so without this check the silent row would pass even if no sound had reached the sink.
        QVERIFY(pcm.size() > 44100 * 4);
        QCOMPARE(allZero(pcm), silent);
    }

    void httpsIsVerifiedAgainstTheClientsCaFile_data()
    {
        QTest::addColumn<bool>("rightCa");
        QTest::newRow("the server's own CA plays") << true;
        QTest::newRow("another CA fails") << false;
    }

    void httpsIsVerifiedAgainstTheClientsCaFile()
    {
        QFETCH(bool, rightCa);
        QTemporaryDir certificates;
        TestCertificate server;
        TestCertificate other;
        QVERIFY(QDir(certificates.path()).mkpath(QStringLiteral("server")));
        QVERIFY(QDir(certificates.path()).mkpath(QStringLiteral("other")));
        QVERIFY(server.make(certificates.filePath(QStringLiteral("server")), QStringLiteral("IP:127.0.0.1")));
        QVERIFY(other.make(certificates.filePath(QStringLiteral("other")), QStringLiteral("IP:127.0.0.1")));
        HttpTestServer https;
        QVERIFY(https.startTls(server.certificateFile, server.keyFile));
        HttpTestRoute route;
        route.headers = {{"Content-Type", "audio/mpeg"}};
        route.body = AudioFixtures::readFile(m_shortFile);
        https.setPathRoute(QStringLiteral("/episode.mp3"), route);
        HttpClientSettings settings;
        settings.caFile = rightCa ? server.certificateFile : other.certificateFile;
        HttpClient::setDefaultSettings(settings);

        MediaPlayer player(clocked());
        Seen seen(player);
        QVERIFY(player.setUriSource(QUrl(https.url(QStringLiteral("/episode.mp3")))));
        player.play();
        // Waits for either outcome. A wrong one then fails at the comparisons below straight away
        // instead of using up the 15 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(seen.ended + seen.failures.size() > 0, 15000);
        QCOMPARE(seen.ended, rightCa ? 1 : 0);
        QCOMPARE(seen.failures.isEmpty(), rightCa);
        // A failure also lets go of the source and ends in None, so playing again takes a new
        // source.
        if (!rightCa) {
            QCOMPARE(player.state(), State::None);
            QVERIFY(!player.hasSource());
        }
    }

    void aRadioSourceNeedsRateAndChannels_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("made");
        QTest::newRow("rate and channels make one") << 44100 << 2 << true;
        QTest::newRow("no rate makes none") << 0 << 2 << false;
        QTest::newRow("no channels make none") << 44100 << 0 << false;
        QTest::newRow("a negative rate makes none") << -1 << 2 << false;
    }

    void aRadioSourceNeedsRateAndChannels()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(bool, made);
        // A refused format shows as a null pointer, not as an object that fails later, so a caller
        // with values from outside has to test the result.
        QCOMPARE(RadioStreamSource::create(RadioStreamSource::Format::Mp3, rate, channels, 65536) != nullptr, made);
    }

    void aRadioSourcePlaysWhatWasPushedExactly()
    {
        const QByteArray file = AudioFixtures::readFile(m_longFile);
        auto source = RadioStreamSource::create(RadioStreamSource::Format::Mp3, 44100, 2, 16384);
        // A plain int, unlike the atomics used for the ready handlers. That holds only as long as
        // the closed handler is called on the thread that runs the test.
        int closed = 0;
        source->setClosedHandler([&closed] { ++closed; });
        std::atomic<int> readyCalls{0};
        // Pushed before any player opened it: kept, and the feeder hears nothing yet.
        QVERIFY(source->push(file.left(20000)));
        source->whenReady([&readyCalls] { ++readyCalls; });
        QCOMPARE(readyCalls.load(), 0);

        // Outlives the player, whose streaming threads write into it until its end.
        SinkCapture capture(false);
        MediaPlayer player(clocked());
        player.setAudioSink(capture.element());
        Seen seen(player);
        player.setStreamSource(source);
        player.play();
        // Opening the stream is what calls the handler left waiting above, and exactly once: a
        // handler is used up by its call, which is why the loop below registers a new one for each
        // piece.
        QTRY_COMPARE_WITH_TIMEOUT(readyCalls.load(), 1, 10000);
        // Goes on at the byte where the first push stopped. Each piece waits until the source asks
        // for more, as a real feeder would, and mid() shortens the last piece to what is left of
        // the file.
        for (qsizetype at = 20000; at < file.size(); at += 7000) {
            std::atomic<bool> ready{false};
            QVERIFY(source->push(file.mid(at, 7000)));
            source->whenReady([&ready] { ready = true; });
            QTRY_VERIFY_WITH_TIMEOUT(ready.load(), 10000);
        }
        source->endOfStream();
        QTRY_COMPARE_WITH_TIMEOUT(seen.ended, 1, 10000);
        // The end closes the source: the feeder is told once and pushes go nowhere.
        QCOMPARE(closed, 1);
        QVERIFY(source->isClosed());
        QVERIFY(!source->push(file.left(100)));

        const std::optional<QByteArray> reference = SinkCapture::decodeFile(m_longFile, true);
        QVERIFY(reference);
        // The sizes are compared first because QCOMPARE prints both numbers, which tells lost
        // sound from changed sound. The comparison of the bytes only says yes or no.
        QCOMPARE(capture.pcm().size(), reference->size());
        QVERIFY(capture.pcm() == *reference);
        // The parser stamped the frames: one after the other from 0, without a gap.
        const QList<SinkCapture::Buffer> buffers = capture.buffers();
        QCOMPARE(buffers.first().pts, 0);
        // Each start has to equal the previous start plus the previous duration exactly, with no
        // tolerance, so an overlap fails as much as a gap does.
        for (qsizetype i = 1; i < buffers.size(); ++i)
            QCOMPARE(buffers.at(i).pts, buffers.at(i - 1).pts + buffers.at(i - 1).duration);
    }

    void aFullQueueHoldsTheFeederBack()
    {
        const QByteArray file = AudioFixtures::readFile(m_longFile);
        // The queue is given 4096 bytes, yet the loop below pushes sixteen pieces of that size, 64
        // KiB in all, and expects each to be taken. The limit does not make push() refuse; it only
        // delays the call of the ready handler.
        auto source = RadioStreamSource::create(RadioStreamSource::Format::Mp3, 44100, 2, 4096);
        MediaPlayer player(clocked());
        player.setStreamSource(source);
        player.play();
        // Four seconds of samples, far more than the queue holds, at a player that plays in
        // real time.
        for (qsizetype at = 0; at < 64 * 1024; at += 4096)
            QVERIFY(source->push(file.mid(at, 4096)));
        std::atomic<bool> ready{false};
        source->whenReady([&ready] { ready = true; });
        // Four seconds in 64 KiB are about 16 KiB a second, so half a second of playing uses about
        // 8 KiB. Far more than 4096 bytes are still waiting, and the feeder must not have been
        // called.
        QTest::qWait(500);
        QVERIFY(!ready.load());
        // The same handler has to be called later without another push: playing alone drains the
        // queue. The timeout leaves ample room for the four seconds that takes.
        QTRY_VERIFY_WITH_TIMEOUT(ready.load(), 15000);
    }

    // A feed that runs dry while the station plays: the player shows Buffering and holds its
    // clock, the source stays open for the feeder; the feed coming back plays on where it
    // stopped, and an end announced while dry lets the rest play out. Nothing pushed is lost.
    void aRadioFeedThatRunsDryBuffers_data()
    {
        QTest::addColumn<bool>("resumes");
        QTest::newRow("the feed stalls: buffering, then it resumes: playing again") << true;
        QTest::newRow("the feed stalls, then ends: what was queued plays, then the end") << false;
    }

    void aRadioFeedThatRunsDryBuffers()
    {
        QFETCH(bool, resumes);
        const QByteArray file = AudioFixtures::readFile(m_longFile);
        // A third of the six seconds is two seconds of audio. The feed stops exactly at this byte,
        // with its last piece cut to fit, because the resumed feed goes on from here and a byte
        // lost or sent twice would spoil the comparison at the end.
        const qsizetype first = file.size() / 3;
        auto source = RadioStreamSource::create(RadioStreamSource::Format::Mp3, 44100, 2, 16384);
        int closed = 0;
        source->setClosedHandler([&closed] { ++closed; });
        // Sample by sample, as a station's blocks come: more than the queue holds.
        for (qsizetype at = 0; at < first; at += 4000)
            QVERIFY(source->push(file.mid(at, std::min<qsizetype>(4000, first - at))));

        SinkCapture capture(true);
        MediaPlayer player(clocked());
        player.setAudioSink(capture.element());
        Seen seen(player);
        player.setStreamSource(source);
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Playing, 10000);
        // Two seconds of audio, then nothing.
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Buffering, 15000);
        QCOMPARE(seen.ended, 0);
        QVERIFY(seen.failures.isEmpty());
        QCOMPARE(closed, 0);
        QVERIFY(!source->isClosed());

        // Keeps exactly the bytes the source was given, for the reference decoding: the first
        // third when the feed ends, the whole file when it resumes.
        QByteArray pushed = file.left(first);
        if (resumes) {
            for (qsizetype at = first; at < file.size(); at += 7000) {
                std::atomic<bool> ready{false};
                QVERIFY(source->push(file.mid(at, 7000)));
                source->whenReady([&ready] { ready = true; });
                QTRY_VERIFY_WITH_TIMEOUT(ready.load(), 10000);
            }
            pushed = file;
            QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Playing, 10000);
            // The second search starts at the first Buffering, so the Playing from the start of
            // the test does not count. A missing state gives -1, which is not greater than dry.
            const qsizetype dry = seen.states.indexOf(State::Buffering);
            QVERIFY(seen.states.indexOf(State::Playing, dry) > dry);
        }
        // Marks where the states raised from now on begin in the list. The search further down
        // starts at this index and so overlooks every Playing that came before the end was
        // announced.
        const qsizetype endAnnounced = seen.states.size();
        source->endOfStream();
        QTRY_COMPARE_WITH_TIMEOUT(seen.ended, 1, 15000);
        QVERIFY(seen.failures.isEmpty());
        QCOMPARE(closed, 1);
        // What plays out after an end announced while dry is no playing station.
        QCOMPARE(seen.states.indexOf(State::Playing, endAnnounced), -1);

        const QString heard = m_dir.filePath(QStringLiteral("pushed.mp3"));
        // The reference needs a file with only the pushed bytes: in the row where the feed ends,
        // decoding the whole long file would give three times the sound.
        QFile out(heard);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(out.write(pushed), pushed.size());
        // Flushes the buffered bytes before the decoder opens the file by its path.
        out.close();
        const std::optional<QByteArray> reference = SinkCapture::decodeFile(heard, true);
        QVERIFY(reference);
        QCOMPARE(capture.pcm().size(), reference->size());
        QVERIFY(capture.pcm() == *reference);
        // The wait left no gap in the times: the parser stamps the frames as they come.
        const QList<SinkCapture::Buffer> buffers = capture.buffers();
        for (qsizetype i = 1; i < buffers.size(); ++i)
            QCOMPARE(buffers.at(i).pts, buffers.at(i - 1).pts + buffers.at(i - 1).duration);
    }

    void pauseAndANewSourceCloseARadioSource_data()
    {
        // The number picks the branch of the switch in the test: 0 pauses, 1 sets another source,
        // 2 stops, and 3 falls to the default, which destroys the player.
        QTest::addColumn<int>("how");
        QTest::newRow("a pause closes it") << 0;
        QTest::newRow("a new source closes it") << 1;
        QTest::newRow("a stop closes it") << 2;
        QTest::newRow("the player's end closes it") << 3;
    }

    void pauseAndANewSourceCloseARadioSource()
    {
        QFETCH(int, how);
        auto source = RadioStreamSource::create(RadioStreamSource::Format::Mp3, 44100, 2, 65536);
        int closed = 0;
        source->setClosedHandler([&closed] { ++closed; });
        // The whole file goes in at once and endOfStream() is never called, so the source does not
        // close by itself and the count below can only come from the step under test.
        QVERIFY(source->push(AudioFixtures::readFile(m_longFile)));
        // Held by pointer so that one row can destroy the player in the middle of playing.
        auto player = std::make_unique<MediaPlayer>(clocked());
        player->setStreamSource(source);
        player->play();
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), State::Playing, 10000);
        QCOMPARE(closed, 0);
        switch (how) {
        case 0: player->pause(); break;
        case 1: QVERIFY(player->setFileSource(m_shortFile)); break;
        case 2: player->stop(); break;
        default: player.reset(); break;
        }
        // Read without waiting: the closed handler must have been called by the time the pause,
        // new source, stop or destructor returns.
        QCOMPARE(closed, 1);
        QVERIFY(!source->push(QByteArray(10, '\0')));
        if (how == 0) {
            // Nothing to go on with: it stays paused.
            QTRY_COMPARE_WITH_TIMEOUT(player->state(), State::Paused, 5000);
            // Made right before play(), so it catches what that call logs. The list is compared as
            // a whole, so a second message would fail as well.
            const Corvane::Tests::DiagnosticCapture log;
            player->play();
            QCOMPARE(log.shortTexts(), QStringList{QStringLiteral("A closed radio source does not play again")});
        }
        // The last row has no player left here. For the others, destroying the player must not
        // report the closing a second time, which the count below checks.
        if (player)
            player.reset();
        QCOMPARE(closed, 1);
    }

    void aBrokenStreamFailsAndClosesItsSource()
    {
        auto source = RadioStreamSource::create(RadioStreamSource::Format::Adts, 44100, 2, 65536);
        int closed = 0;
        source->setClosedHandler([&closed] { ++closed; });
        QByteArray noise(64 * 1024, '\0');
        // A formula instead of random numbers gives the same bytes in every run. Byte 1, for
        // example, is 7919 >> 3 = 989, of which char keeps the low eight bits, 0xDD.
        for (qsizetype i = 0; i < noise.size(); ++i)
            noise[i] = char((i * 7919) >> 3);
        QVERIFY(source->push(noise));
        source->endOfStream();
        MediaPlayer player(clocked());
        Seen seen(player);
        player.setStreamSource(source);
        player.play();
        // Either a failure or an end is accepted for such bytes. What has to hold in both cases is
        // that the source is closed and its handler was called once.
        QTRY_VERIFY_WITH_TIMEOUT(!seen.failures.isEmpty() || seen.ended > 0, 15000);
        QCOMPARE(closed, 1);
        QVERIFY(source->isClosed());
    }

    void theKeeperHoldsOnePlayer()
    {
        // The keeper is one object for the process, and its settings can only be given before
        // Player() first makes the player. No other test in this program may therefore ask for
        // that player earlier, and this one cannot run twice in one process.
        PlayerKeeper& keeper = PlayerKeeper::Instance();
        QVERIFY(keeper.setSettings(clocked()));
        MediaPlayer& player = keeper.Player();
        QCOMPARE(&PlayerKeeper::Instance().Player(), &player);
        // Too late for the one player there is.
        QVERIFY(!keeper.setSettings(MediaPlayer::Settings()));
        QVERIFY(player.setFileSource(m_shortFile));
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), State::Playing, 10000);
    }

private:
    QTemporaryDir m_dir;
    QString m_shortFile;
    QString m_longFile;
};

CORVANE_TEST_MAIN(TestMediaPlayer)
#include "tst_MediaPlayer.moc"
