#include "controller/DataChannel.h"
#include "controller/stream/StreamController.h"
#include "controller/streaming/RecorderModule.h"
#include "controller/streaming/StreamInfoBox.h"
#include "platform/media/MediaPlayer.h"
#include "tests/controller/stream/RecordingReports.h"
#include "tests/helpers/FolderBytes.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/IcecastServer.h"
#include "viewmodel/modules/playback/MediaStream.h"
#include "viewmodel/modules/playback/MediaStreamFactory.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Corvane::Common::ShadowRecorderState;
using Corvane::Controller::Stream::StreamController;
using Corvane::Controller::Stream::StreamControllerOptions;
using Corvane::Platform::MediaPlayer;
using Corvane::Tests::IcecastServer;
using Corvane::Tests::RecordingReports;
using Corvane::Types::Radio::BroadcastRadioSingleStationEntity;
using Corvane::ViewModel::Modules::Playback::MediaStream;
using Corvane::ViewModel::Modules::Playback::MediaStreamFactory;

namespace {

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
        QVERIFY(byteRate > 0);
        QCoro::waitFor(recorder->ManageRecording(ShadowRecorderState::CONTINUERECORDING_WAIT));

        auto player = std::make_unique<MediaPlayer>(MediaPlayer::Settings{QByteArrayLiteral("fakesink sync=true")});
        std::shared_ptr<MediaStream> stream = MediaStreamFactory::GetMediaStreamByStreamType(controller.Reader());
        QVERIFY(stream);
        controller.Reader()->PlayerChannel()->StartStreamChannel();
        player->setStreamSource(stream->MediaSource());
        stream.reset();
        player->play();
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), MediaPlayer::State::Playing, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(Corvane::Tests::bytesUnder(recordings.path()) > 2 * byteRate, 20000);

        switch (how) {
        case 0: player->pause(); break;
        case 1: player->stop(); break;
        default: player.reset(); break;
        }
        QVERIFY(!controller.Reader()->PlayerChannel()->InUse());
        // A stalled reader would leave the file where it is; ten seconds of the stream must come.
        const qint64 before = Corvane::Tests::bytesUnder(recordings.path());
        QTRY_VERIFY_WITH_TIMEOUT(Corvane::Tests::bytesUnder(recordings.path()) >= before + 10 * byteRate, 40000);
        QCoro::waitFor(controller.StopControllerAsync());
    }

private:
    std::unique_ptr<IcecastServer> m_icecast;
};

CORVANE_TEST_MAIN(TestPlaybackRecordingIcecast)
#include "tst_PlaybackRecordingIcecast.moc"
