/*
 * Plays and records one station through a single StreamController and checks that the recording
 * goes on when the player leaves and stays complete when the stream stalls. The controller's
 * reader feeds the recorder and, through its PlayerChannel, a MediaStream whose source the
 * MediaPlayer plays. One case uses a live Icecast server and ends the player in three ways; the
 * other uses a scripted server that lets out its bytes in measured amounts. In both, the
 * controller is started first, then the player channel, then the player, and the controller is
 * stopped at the end.
 */
#include "controller/DataChannel.h"
#include "controller/stream/StreamController.h"
#include "controller/streaming/RecorderModule.h"
#include "controller/streaming/StreamInfoBox.h"
#include "platform/media/MediaPlayer.h"
#include "tests/controller/stream/RecordingReports.h"
#include "tests/helpers/FolderBytes.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/IcecastServer.h"
#include "tests/support/ScriptedStreamServer.h"
#include "tests/viewmodel/modules/playback/RadioFixture.h"
#include "viewmodel/modules/playback/MediaStream.h"
#include "viewmodel/modules/playback/MediaStreamFactory.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Corvane::Common::ShadowRecorderState;
using Corvane::Controller::Stream::StreamController;
using Corvane::Controller::Stream::StreamControllerOptions;
using Corvane::Platform::MediaPlayer;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::IcecastServer;
using Corvane::Tests::ScriptedStreamServer;
using Corvane::Tests::RecordingReports;
using Corvane::Types::Radio::BroadcastRadioSingleStationEntity;
using Corvane::ViewModel::Modules::Playback::MediaStream;
using Corvane::ViewModel::Modules::Playback::MediaStreamFactory;

namespace {

// The ring file under the recordings folder; empty while there is none.
QString ringFileUnder(const QString& folder)
{
    // Looks through the subfolders too and takes the first match. QDirIterator promises no order,
    // so this relies on one ring file at most under the folder, which a fresh temporary folder for
    // each test gives.
    QDirIterator files(folder, {QStringLiteral("~aWRsaW5n-*")}, QDir::Files, QDirIterator::Subdirectories);
    return files.hasNext() ? files.next() : QString();
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // A missing file or an empty path gives an empty array, so a caller can poll before the ring
    // file exists and simply sees size 0.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The entity has no address. The cases name the server through the mirrors they set on
// RecordingReports.
std::shared_ptr<BroadcastRadioSingleStationEntity> station()
{
    auto entity = std::make_shared<BroadcastRadioSingleStationEntity>();
    entity->data = std::make_shared<Corvane::Types::Radio::BroadcastRadioSingleStationEntityData>();
    entity->data->stream = std::make_shared<Corvane::Types::Radio::BroadcastRadioStream>();
    entity->data->stream->streamUID = QStringLiteral("played-and-recorded");
    entity->data->stream->name = QStringLiteral("Test Radio");
    entity->data->stream->streamDisplayType = QStringLiteral("MP3");
    return entity;
}

} // namespace

// One station played and recorded through one stream controller: when the player goes, the
// recording goes on at the stream's pace.
class TestPlaybackRecordingIcecast : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (!IcecastServer::toolsPresent())
            QSKIP("icecast2, ezstream, sox or lame is not installed");
        m_icecast = std::make_unique<IcecastServer>();
        QString error;
        QVERIFY2(m_icecast->start(&error), qPrintable(error));
    }

    void cleanupTestCase() { m_icecast.reset(); }

    // The numbers select the branch of the switch in the test: 0 pauses, 1 stops, and 2 falls to
    // the default, which destroys the player.
    void theRecordingIsFedWhenThePlayerGoes_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("stopped as paused") << 0;
        QTest::newRow("stopped for good") << 1;
        QTest::newRow("the player ends") << 2;
    }

    void theRecordingIsFedWhenThePlayerGoes()
    {
        QFETCH(int, how);
        // Declared before the controller, so the folder is removed only after the controller is
        // gone.
        QTemporaryDir recordings;
        auto reports = std::make_shared<RecordingReports>();
        reports->setMirrors({m_icecast->streamUrl().toString()});
        StreamControllerOptions options;
        options.reader.readTimeout = std::chrono::milliseconds(10000);
        options.recordingFolder = recordings.path();
        StreamController controller(reports, options);
        QVERIFY(QCoro::waitFor(controller.StartController(QStringLiteral("session"), QStringLiteral("server.example"),
                                                          station(), true, nullptr)));
        const auto recorder = controller.Recorder();
        QVERIFY(recorder);
        const qint64 byteRate = recorder->InfoBox()->ByteRate();
        // The byte rate is the unit of the waits below, where 10 * byteRate stands for ten seconds
        // of audio. With a rate of zero, the last wait would be met without a single new byte.
        QVERIFY(byteRate > 0);
        QCoro::waitFor(recorder->ManageRecording(ShadowRecorderState::CONTINUERECORDING_WAIT));

        // The sink throws the audio away but keeps to the clock, so the player uses up the stream
        // in real time as a sound card would. It is held by pointer so that one row can destroy it
        // in mid-test.
        auto player = std::make_unique<MediaPlayer>(MediaPlayer::Settings{QByteArrayLiteral("fakesink sync=true")});
        std::shared_ptr<MediaStream> stream = MediaStreamFactory::GetMediaStreamByStreamType(controller.Reader());
        QVERIFY(stream);
        controller.Reader()->PlayerChannel()->StartStreamChannel();
        player->setStreamSource(stream->MediaSource());
        // Gives up the test's own share, so the test does not keep the media stream alive when the
        // player goes and InUse() is checked.
        stream.reset();
        player->play();
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), MediaPlayer::State::Playing, 20000);
        // More than two seconds must be on disk while the player runs, which shows that both were
        // being fed before the player is taken away.
        QTRY_VERIFY_WITH_TIMEOUT(Corvane::Tests::bytesUnder(recordings.path()) > 2 * byteRate, 20000);

        switch (how) {
        case 0: player->pause(); break;
        case 1: player->stop(); break;
        default: player.reset(); break;
        }
        // Checked without waiting: the channel has to be free by the time the pause, the stop or
        // the destructor returns.
        QVERIFY(!controller.Reader()->PlayerChannel()->InUse());
        // A stalled reader would leave the file where it is; ten seconds of the stream must come.
        const qint64 before = Corvane::Tests::bytesUnder(recordings.path());
        QTRY_VERIFY_WITH_TIMEOUT(Corvane::Tests::bytesUnder(recordings.path()) >= before + 10 * byteRate, 40000);
        QCoro::waitFor(controller.StopControllerAsync());
    }

    // The station's server stops sending while the station plays and keeps its ring: the
    // player buffers, which holds the reader no longer than its queue takes to fill; the bytes
    // that come again reach the ring, every block once and in order, and play.
    void aStallLosesNothingOfTheRing()
    {
        // Audio bytes in one block of the stream. On the wire a block counts metaint + 1 = 8193
        // bytes, the extra one being the metadata length byte that follows the audio.
        constexpr int metaint = 8192;
        QTemporaryDir work;
        const QString mp3 = work.filePath(QStringLiteral("station.mp3"));
        // A constant 128 kbit/s is 16000 bytes a second, which lets the test turn blocks into
        // playing time. Twelve seconds are about 192000 bytes, or 23 whole blocks.
        QVERIFY(AudioFixtures::makeMp3At(mp3, 12.0, {QStringLiteral("--cbr"), QStringLiteral("-b"), QStringLiteral("128")}));
        const QByteArray audio = AudioFixtures::readFile(mp3);
        // The division drops the incomplete block at the end, so only whole blocks are let out and
        // compared.
        const int blocks = int(audio.size() / metaint);
        QVERIFY(blocks > 10);
        ScriptedStreamServer::Script script = Corvane::Tests::RadioFixture::loopedStation(audio, metaint);
        // Turns the last step of the script into a metered one: its bytes leave the server only as
        // far as allowMetered() permits, which is how the stall is made.
        script.last() = ScriptedStreamServer::metered(script.last().bytes);
        ScriptedStreamServer server;
        server.setScript(script);
        // The first block, which the reader keeps for itself.
        server.allowMetered(metaint + 1);
        QVERIFY(server.start());

        QTemporaryDir recordings;
        auto reports = std::make_shared<RecordingReports>();
        reports->setMirrors({server.url()});
        StreamControllerOptions options;
        options.recordingFolder = recordings.path();
        StreamController controller(reports, options);
        QVERIFY(QCoro::waitFor(controller.StartController(QStringLiteral("session"), QStringLiteral("server.example"),
                                                          station(), true, nullptr)));
        QVERIFY(controller.Recorder());

        MediaPlayer player(MediaPlayer::Settings{QByteArrayLiteral("fakesink sync=true")});
        QList<MediaPlayer::State> states;
        // The subscription is kept for the whole test. Declared after the list, it is destroyed
        // before the list its callback writes to.
        const auto seen = player.stateChanged.subscribe([&states](MediaPlayer::State state) { states.append(state); });
        std::shared_ptr<MediaStream> stream = MediaStreamFactory::GetMediaStreamByStreamType(controller.Reader());
        QVERIFY(stream);
        controller.Reader()->PlayerChannel()->StartStreamChannel();
        player.setStreamSource(stream->MediaSource());
        stream.reset();
        player.play();
        // A second and a half of audio, then nothing.
        server.allowMetered(4 * (metaint + 1));
        // The search for Buffering starts at the first Playing, so buffering during the start does
        // not count as the stall. With Buffering, Playing, Buffering the result is 2; a missing
        // state gives -1 and fails the comparison.
        QTRY_VERIFY_WITH_TIMEOUT(states.contains(MediaPlayer::State::Playing)
                                     && states.indexOf(MediaPlayer::State::Buffering,
                                                       states.indexOf(MediaPlayer::State::Playing))
                                         > 0,
                                 20000);
        const qsizetype dry = states.lastIndexOf(MediaPlayer::State::Buffering);

        // The allowance is a running total, not an addition: 1 block, then 4, now all of them. Of
        // the first 4 the reader kept one, which left 3 * 8192 = 24576 bytes, about 1.5 seconds,
        // to play before the stall.
        server.allowMetered(qint64(blocks) * (metaint + 1));
        // Only a Playing that comes after the stall's Buffering counts; the one from the start
        // lies before index dry.
        QTRY_VERIFY_WITH_TIMEOUT(states.indexOf(MediaPlayer::State::Playing, dry) > dry, 20000);
        // Every block after the reader's own, once and in order.
        const QByteArray expected = audio.mid(metaint, qsizetype(blocks - 1) * metaint);
        // Waits for the size first, as the last blocks may still be on their way to the file. With
        // 23 blocks, 22 * 8192 = 180224 bytes are expected. The ring is read before the controller
        // is stopped, while the file is still there.
        QTRY_COMPARE_WITH_TIMEOUT(contentOf(ringFileUnder(recordings.path())).size(), expected.size(), 20000);
        QVERIFY(contentOf(ringFileUnder(recordings.path())) == expected);
        // The stall must not have ended the reader: it is still in its started state after all
        // blocks have come.
        QCOMPARE(controller.Reader()->Status(), Corvane::Common::ReaderState::STARTED);
        QCoro::waitFor(controller.StopControllerAsync());
    }

private:
    // Shared by the rows of the first case; the stall case runs a scripted server of its own.
    std::unique_ptr<IcecastServer> m_icecast;
};

CORVANE_TEST_MAIN(TestPlaybackRecordingIcecast)
#include "tst_PlaybackRecordingIcecast.moc"
