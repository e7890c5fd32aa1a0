/*
 * Drives a StreamController from start to stop against local stream servers and checks its status,
 * events, recording files and connection reports. Apart from the last one, the tests point the
 * mirrors of a RecordingReports at an icecast station, a scripted server or a dead address and
 * then wait for StartController to finish. EventLog, Publications and LossLog subscribe to the
 * controller or the status hub and collect what these raise, for comparison afterwards. The tests
 * share one process, one recording folder and one status hub, so finished recordings are deleted
 * and hub subscriptions removed at the end of the test that made them.
 */
#include "common/files/FolderWorker.h"
#include "controller/ControllerStatusUpdater.h"
#include "controller/StateModule.h"
#include "controller/stream/StreamController.h"
#include "controller/streaming/RecorderModule.h"
#include "tests/controller/stream/RecordingReports.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/IcecastServer.h"
#include "tests/support/ScriptedStreamServer.h"
#include "tests/support/TemporaryHome.h"

#include <QCoroTask>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

using Corvane::Common::ControllerState;
using Corvane::Common::FolderWorker;
using Corvane::Common::ShadowPlayerState;
using Corvane::Common::ShadowRecorderState;
using Corvane::Common::UpdateType;
using Corvane::Controller::ControllerStatusUpdater;
using Corvane::Controller::ItemController;
using Corvane::Controller::Stream::ReaderModule;
using Corvane::Controller::Stream::StreamController;
using Corvane::Controller::Stream::StreamFailure;
using Corvane::Tests::AudioFixtures;
using Corvane::Tests::IcecastServer;
using Corvane::Tests::RecordingReports;
using Corvane::Tests::ScriptedStreamServer;
using Corvane::Types::LivingItems::ControllerStatus;
using Corvane::Types::Radio::BroadcastRadioSingleStationEntity;

// Evaluated during static initialisation, so the call has been made before main runs and before a
// test asks FolderWorker for the recording folder. The returned string is not read here; the call
// itself is what matters.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// Builds the nested entity level by level, since each level is a shared pointer that starts out
// null. The values come back in the checks: the stream UID becomes the controller id, the name
// starts the file name of a finished recording, and the display type is what the served content
// type has to agree with.
std::shared_ptr<BroadcastRadioSingleStationEntity> station(const QString& displayType,
                                                           const QString& name = QStringLiteral("Test Radio"))
{
    auto entity = std::make_shared<BroadcastRadioSingleStationEntity>();
    entity->data = std::make_shared<Corvane::Types::Radio::BroadcastRadioSingleStationEntityData>();
    entity->data->stream = std::make_shared<Corvane::Types::Radio::BroadcastRadioStream>();
    entity->data->stream->streamUID = QStringLiteral("stream-uid");
    entity->data->stream->name = name;
    entity->data->stream->streamDisplayType = displayType;
    return entity;
}

// Asks FolderWorker anew on each call, so the size checks and the searches for finished files look
// in the same place.
QString continualFolder()
{
    return FolderWorker().GetFolderForRecording(QStringLiteral("radio"), QStringLiteral("continual"));
}

// Size of the recording still being written, recognised by the leading "~" of its file name. Gives
// -1 unless exactly one such file exists, so a polling check keeps waiting while there is none,
// and -1 after a recording means that no unfinished file is left.
qint64 unfinishedRecordingSize()
{
    const QFileInfoList files = QDir(continualFolder()).entryInfoList({QStringLiteral("~*")}, QDir::Files);
    return files.size() == 1 ? files.first().size() : -1;
}

// The controller's four events in the order they came.
struct EventLog {
    // Subscribes to the four events for the controller's whole life: the handlers point at this
    // log and are not removed. The controller therefore has to be stopped while the log still
    // exists, as the tests do.
    explicit EventLog(ItemController& controller)
    {
        // Makes one handler per event, differing only in its label. Keeping the bare pointer is
        // enough because the labels are string literals, which live as long as the program.
        const auto note = [this](const char* what) {
            return [this, what](ItemController*) {
                QMutexLocker lock(&mutex);
                events.append(QString::fromLatin1(what));
            };
        };
        controller.OnControllerStarted.add(note("started"));
        controller.OnControllerErrorStarting.add(note("error"));
        controller.OnControllerStopped.add(note("stopped"));
        controller.OnControllerReadyToRemove.add(note("ready"));
    }
    // Returns a copy made under the lock, so a test can compare it while a handler appends.
    QStringList all()
    {
        QMutexLocker lock(&mutex);
        return events;
    }
    QMutex mutex;
    QStringList events;
};

// What the status hub publishes for one controller id.
struct Publications {
    // Collects from construction on, without filtering by controller id. Where a test creates this
    // object decides what it counts: before the start to see the start's publications, or just
    // before a stop to see the stop's alone.
    Publications()
    {
        token = ControllerStatusUpdater::Instance().OnControllerStatusWasChanged.add(
            [this](const std::shared_ptr<ControllerStatus>& status, UpdateType type) {
                QMutexLocker lock(&mutex);
                // The values are copied out at the moment of the notice, so an entry keeps what
                // the status showed then even if the same status object changes later.
                seen.append({type, status->ControllerStateIndex(), status->PlayerStateIndex(),
                             status->RecorderStateIndex(), status->ControllerStateText()});
            });
    }
    // The hub is a singleton and outlives this object; without the removal it would go on calling
    // a handler that points at a destroyed log.
    ~Publications() { ControllerStatusUpdater::Instance().OnControllerStatusWasChanged.remove(token); }
    struct Seen {
        UpdateType type;
        ControllerState controller;
        ShadowPlayerState player;
        ShadowRecorderState recorder;
        QString text;
    };
    QList<Seen> all()
    {
        QMutexLocker lock(&mutex);
        return seen;
    }
    void clear()
    {
        QMutexLocker lock(&mutex);
        seen.clear();
    }
    QMutex mutex;
    QList<Seen> seen;
    unsigned long long token = 0;
};

// The controller's lost-stream events and what the status showed when each came.
struct LossLog {
    // Has to be attached before the loss can happen, which for a very short stream means before
    // StartController. The handler keeps references to both the log and the controller, so both
    // must exist while a loss can still be raised.
    explicit LossLog(StreamController& controller)
    {
        controller.OnStreamLost.add([this, &controller](StreamFailure why) {
            QMutexLocker lock(&mutex);
            losses.append(why);
            // Written under the same lock as the loss itself, so a test that has seen the loss
            // through all() can read this field without locking. It shows whether the status had
            // already changed when the event was raised.
            stateWhenLost = controller.StateOperator().Status()->ControllerStateIndex();
        });
    }
    QList<StreamFailure> all()
    {
        QMutexLocker lock(&mutex);
        return losses;
    }
    QMutex mutex;
    QList<StreamFailure> losses;
    ControllerState stateWhenLost = ControllerState::NONE;
};

// An icecast station looping a 6 s MP3 at 128 kbit/s CBR; none, with the reason, when it does not start.
std::unique_ptr<IcecastServer> startStation(const QTemporaryDir& dir, QString* error)
{
    const QString intake = dir.filePath(QStringLiteral("intake.mp3"));
    if (!AudioFixtures::makeMp3At(intake, 6, {QStringLiteral("--cbr"), QStringLiteral("-b"), QStringLiteral("128")})) {
        *error = QStringLiteral("the station's MP3 could not be made");
        return nullptr;
    }
    IcecastServer::Options serverOptions;
    serverOptions.intakeFile = intake;
    auto server = std::make_unique<IcecastServer>(serverOptions);
    if (!server->start(error))
        return nullptr;
    return server;
}

// The 5 s read time-out also bounds how long a scripted server may pause without the stream
// counting as silent. A test that pauses has to stay below it.
ReaderModule::Options quickOptions()
{
    ReaderModule::Options options;
    options.readTimeout = std::chrono::milliseconds(5000);
    return options;
}

} // namespace

// A test owns its controller and reports, and stops the controller before they go out of scope.
// QCoro::waitFor runs an event loop until the coroutine has finished, so what a start or stop does
// before finishing can be compared at once, while effects that may come later are polled with the
// QTRY macros.
class TestStreamController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Feeds a player and a recorder from one stream, stops only the player and checks that the
    // recording keeps growing. The stop of the controller must then close the recording under its
    // final name, delete the ring file and publish a single, fully stopped status.
    void recordingGoesOnWhenThePlayerStops()
    {
        if (!IcecastServer::toolsPresent())
            QSKIP("icecast2, ezstream, sox or lame is not installed");
        QTemporaryDir dir;
        QString error;
        const auto icecast = startStation(dir, &error);
        QVERIFY2(icecast, qPrintable(error));
        IcecastServer& server = *icecast;

        auto reports = std::make_shared<RecordingReports>();
        reports->setMirrors({server.streamUrl().toString()});
        StreamController controller(reports, quickOptions());
        EventLog events(controller);
        QVERIFY(QCoro::waitFor(controller.StartController(QStringLiteral("session"), QStringLiteral("server.example"),
                                                          station(QStringLiteral("MP3")), true, nullptr)));
        QCOMPARE(controller.Status(), ControllerState::STARTED);
        QCOMPARE(events.all(), QStringList{QStringLiteral("started")});
        // After the start the recorder is ready but not recording; the recording file is only
        // begun by ManageRecording further down.
        QCOMPARE(controller.StateOperator().Status()->RecorderStateIndex(), ShadowRecorderState::IDLINGRECORDING);
        const auto recorder = controller.Recorder();
        QVERIFY(recorder);
        QVERIFY(controller.RecordingRefusal().isEmpty());
        // Remembered now because the stop is expected to delete this file, and the check for that
        // needs the path afterwards.
        const QString ringPath = recorder->RingRecorder()->RingFilePath();
        QVERIFY(QFile::exists(ringPath));

        // The player takes its blocks with their notice, as the media source does.
        const auto player = controller.Reader()->PlayerChannel();
        const auto playerToken = player->OnChannelIsFilled.add([player](int) {
            QByteArray block(player->ChannelSize(), '\0');
            player->GetBytesFromChannel(block, true);
        });
        // Started after the handler is attached, so the first filled block already finds its
        // reader.
        player->StartStreamChannel();

        QCoro::waitFor(recorder->ManageRecording(ShadowRecorderState::CONTINUERECORDING_WAIT));
        // Two seconds of audio, 2 * 16000 = 32000 bytes, prove that recording works while the
        // player is still running.
        QTRY_VERIFY_WITH_TIMEOUT(unfinishedRecordingSize() >= 2 * 16000, 20000);
        player->StopStreamChannel();
        // Measured after the player's stop, so the further 3 * 16000 = 48000 bytes, about three
        // seconds of audio, can only have been written without it. The player's handler is removed
        // after that wait.
        const qint64 atStop = unfinishedRecordingSize();
        QTRY_VERIFY_WITH_TIMEOUT(unfinishedRecordingSize() >= atStop + 3 * 16000, 20000);
        player->OnChannelIsFilled.remove(playerToken);

        // Subscribed only now, so that the publications of the start and of the recording do not
        // count. The stop must publish exactly once, with controller, player and recorder all
        // stopped in that one notice.
        Publications publications;
        QCoro::waitFor(controller.StopControllerAsync());
        QCOMPARE(controller.Status(), ControllerState::STOPPED);
        QCOMPARE(events.all(),
                 (QStringList{QStringLiteral("started"), QStringLiteral("stopped"), QStringLiteral("ready")}));
        const auto seen = publications.all();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().type, UpdateType::CONTROLLER);
        QCOMPARE(seen.first().controller, ControllerState::STOPPED);
        QCOMPARE(seen.first().player, ShadowPlayerState::STOPPED);
        QCOMPARE(seen.first().recorder, ShadowRecorderState::STOPPED);
        QVERIFY(!QFile::exists(ringPath));
        // Polled, as the report may arrive after the stop has returned; a second report would make
        // the count 2 and fail the comparison.
        QTRY_COMPARE(reports->count(QStringLiteral("ConnectionEnded")), 1);

        const QStringList finals = QDir(continualFolder()).entryList({QStringLiteral("Test Radio_*.mp3")}, QDir::Files);
        QCOMPARE(finals.size(), 1);
        // ffprobe confirms that the renamed file can be read as MP3. With "-v error" it prints no
        // banner, and "nw=1" drops the section wrappers, which leaves plain key=value lines to
        // search.
        QProcess probe;
        probe.start(QStringLiteral("ffprobe"),
                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                     QStringLiteral("format=format_name,duration"), QStringLiteral("-of"),
                     QStringLiteral("default=nw=1"), QDir(continualFolder()).filePath(finals.first())});
        QVERIFY(probe.waitForFinished(30000));
        const QString answer = QString::fromUtf8(probe.readAllStandardOutput());
        QCOMPARE(probe.exitCode(), 0);
        QVERIFY2(answer.contains(QStringLiteral("format_name=mp3")), qPrintable(answer));
        // The folder is shared with the lost-stream test, which also expects exactly one file of
        // this name; a leftover would raise its count to 2.
        QDir(continualFolder()).remove(finals.first());
    }

    // A station listed as MP3 answers with audio/ogg. The start returns false but is not treated
    // as an error: the status stays at STARTING, no event is raised and no recorder is made. A
    // stop must still work from there, giving "stopped" and "ready" without a "started" before
    // them.
    void streamOfAnotherTypeIsNotStarted()
    {
        ScriptedStreamServer server;
        QVERIFY(server.start());
        server.setScript(
            {ScriptedStreamServer::awaitRequest(),
             ScriptedStreamServer::send(ScriptedStreamServer::header(
                 "HTTP/1.0 200 OK", {"Content-Type: audio/ogg", "icy-metaint: 1000", "icy-br: 128", "icy-name: Odd"})),
             ScriptedStreamServer::repeat(ScriptedStreamServer::block(QByteArray(1000, '\0')))});
        auto reports = std::make_shared<RecordingReports>();
        reports->setMirrors({server.url()});
        StreamController controller(reports, quickOptions());
        EventLog events(controller);
        QVERIFY(!QCoro::waitFor(controller.StartController(QStringLiteral("session"), QStringLiteral("server.example"),
                                                           station(QStringLiteral("MP3")), true, nullptr)));
        QCOMPARE(controller.Status(), ControllerState::STARTING);
        QVERIFY(events.all().isEmpty());
        QVERIFY(!controller.Recorder());
        QCoro::waitFor(controller.StopControllerAsync());
        QCOMPARE(controller.Status(), ControllerState::STOPPED);
        QCOMPARE(events.all(), (QStringList{QStringLiteral("stopped"), QStringLiteral("ready")}));
    }

    // A first block without an MP3 frame decodes to a bit rate of 0.
    void byteRateWithoutAFrame_data()
    {
        // The first row's length follows from the header alone: 128 kbit/s is 16000 bytes a
        // second, times 1800 is 28,800,000 bytes, divided by the 1000 bytes between metadata gives
        // 28800 blocks. In the second row no byte rate is known, so recording is refused; its 0 is
        // never compared.
        QTest::addColumn<QByteArray>("icyBr");
        QTest::addColumn<bool>("records");
        QTest::addColumn<int>("ringBlocks");
        QTest::newRow("icy-br given") << QByteArray("icy-br: 128") << true << 16000 * 1800 / 1000;
        QTest::newRow("no icy-br") << QByteArray() << false << 0;
    }

    // The zero blocks yield no bit rate in either row, so the rows differ only in the icy-br
    // header. A missing rate must refuse recording and nothing more: the start succeeds in both
    // rows.
    void byteRateWithoutAFrame()
    {
        QFETCH(QByteArray, icyBr);
        QFETCH(bool, records);
        QList<QByteArray> fields{"Content-Type: audio/mpeg", "icy-metaint: 1000", "icy-name: Silent"};
        // The second row leaves the header out altogether instead of sending an empty line, which
        // would end the HTTP header early.
        if (!icyBr.isEmpty())
            fields.append(icyBr);
        ScriptedStreamServer server;
        QVERIFY(server.start());
        server.setScript({ScriptedStreamServer::awaitRequest(),
                          ScriptedStreamServer::send(ScriptedStreamServer::header("HTTP/1.0 200 OK", fields)),
                          ScriptedStreamServer::repeat(ScriptedStreamServer::block(QByteArray(1000, '\0')))});
        auto reports = std::make_shared<RecordingReports>();
        reports->setMirrors({server.url()});
        StreamController controller(reports, quickOptions());
        QVERIFY(QCoro::waitFor(controller.StartController(QStringLiteral("session"), QStringLiteral("server.example"),
                                                          station(QStringLiteral("MP3")), true, nullptr)));
        QCOMPARE(controller.Status(), ControllerState::STARTED);
        QCOMPARE(controller.Reader()->Id3BitRate(), 0);
        QCOMPARE(bool(controller.Recorder()), records);
        // The refusal text and the recorder exclude each other: an empty text goes with a
        // recorder, a reason with none.
        QCOMPARE(controller.RecordingRefusal().isEmpty(), records);
        if (records) {
            // QTEST fetches the expected value from the data column by its name, which is why
            // ringBlocks has no QFETCH above.
            QTEST(controller.Recorder()->InfoBox()->RingParameters().RingLengthInMetaintCount(), "ringBlocks");
            // At least three blocks of 1000 bytes must reach the ring, so the ring is filled as
            // well as sized from the header.
            QTRY_VERIFY(controller.Recorder()->InfoBox()->RingParameters().CurrentMaxPosition() >= 3000);
        } else {
            QCOMPARE(controller.StateOperator().Status()->RecorderStateIndex(), ShadowRecorderState::STOPPED);
            // Told apart from an idle recorder.
            QCOMPARE(controller.StateOperator().Status()->RecorderStateText(),
                     Corvane::Controller::StateModule::RecorderErrorText());
            // Playing goes on: the player's channel still gets block after block.
            const auto player = controller.Reader()->PlayerChannel();
            const auto token = player->OnChannelIsFilled.add([player](int) {
                QByteArray block(player->ChannelSize(), '\0');
                player->GetBytesFromChannel(block, true);
            });
            player->StartStreamChannel();
            QTRY_VERIFY(player->GetRevision() >= 3);
            player->OnChannelIsFilled.remove(token);
        }
        QCoro::waitFor(controller.StopControllerAsync());
        QCOMPARE(controller.Status(), ControllerState::STOPPED);
    }

    // Switches a running controller to a new session and server without stopping it. The ring must
    // be empty once the switch has finished, the info box must carry the new names, and a second
    // successful connection must be reported under them.
    void sessionSwitchRestartsTheRingUnderTheNewSession()
    {
        ScriptedStreamServer server;
        QVERIFY(server.start());
        // Thirty blocks go out at once, then the stream falls silent for 3 s, which is below the 5
        // s read time-out and so is no loss. The single block after the pause is the one the
        // switch has to deal with, and the final hold keeps the connection open so that no stream
        // end disturbs the checks.
        server.setScript({ScriptedStreamServer::awaitRequest(),
                          ScriptedStreamServer::send(ScriptedStreamServer::header(
                              "HTTP/1.0 200 OK",
                              {"Content-Type: audio/mpeg", "icy-metaint: 1000", "icy-br: 128", "icy-name: Switch"})),
                          ScriptedStreamServer::send(ScriptedStreamServer::block(QByteArray(1000, '\0')).repeated(30)),
                          // The switch comes in this pause, while a reading step waits for the
                          // next block; that block is read before the switch and must not land in
                          // the emptied ring.
                          ScriptedStreamServer::pause(3000),
                          ScriptedStreamServer::send(ScriptedStreamServer::block(QByteArray(1000, '\0'))),
                          ScriptedStreamServer::hold()});
        auto reports = std::make_shared<RecordingReports>();
        reports->setMirrors({server.url()});
        StreamController controller(reports, quickOptions());
        QVERIFY(QCoro::waitFor(controller.StartController(QStringLiteral("session"), QStringLiteral("server.example"),
                                                          station(QStringLiteral("MP3")), true, nullptr)));
        // The owner publishes the started state; only then is the controller switched.
        controller.StateOperator().SetControllerStatus(ControllerState::STARTED, false);
        // Fetched once before the switch and read again after it, so the checks show that the
        // existing info box is updated.
        const auto box = controller.Recorder()->InfoBox();
        // Reads the fill position inside WithRing, which hands the ring to the callback. Of the 30
        // blocks sent first, 29 are stored, hence the 29 * 1000 = 29000 bytes awaited below.
        const auto held = [&] {
            return controller.Recorder()->RingRecorder()->WithRing(
                [](QFile*, const auto& ring) { return ring.CurrentMaxPosition(); });
        };
        // The first block only tells the stream's parameters.
        QTRY_COMPARE(held(), qint64(29000));
        QCoro::waitFor(
            controller.SetControllerToZeroState(QStringLiteral("session-2"), QStringLiteral("server-2.example")));
        // Compared once, without polling: the ring has to be empty as soon as the switch returns.
        // If the block read during the switch were stored, this would be 1000.
        QCOMPARE(held(), qint64(0));
        QCOMPARE(box->SessionId(), QStringLiteral("session-2"));
        QCOMPARE(box->CorvaneServer(), QStringLiteral("server-2.example"));
        // One report comes from the start and one from the switch. Its arguments begin with the
        // server and then the session, the reverse of the order in which StartController takes
        // them.
        const auto connected = reports->calls(QStringLiteral("ConnectionSucceeded"));
        QCOMPARE(connected.size(), 2);
        QCOMPARE(connected.last().arguments.at(0), QStringLiteral("server-2.example"));
        QCOMPARE(connected.last().arguments.at(1), QStringLiteral("session-2"));
        QCoro::waitFor(controller.StopControllerAsync());
    }

    // Nothing is expected to listen on the mirror's address, so the start fails. Unlike a stream
    // of the wrong type, this ends in ERROR, raises the "error" event and publishes the status
    // once.
    void unreachableStationPublishesTheError()
    {
        auto reports = std::make_shared<RecordingReports>();
        reports->setMirrors({QStringLiteral("http://127.0.0.1:1/none")});
        StreamController controller(reports, quickOptions());
        EventLog events(controller);
        // In place before the start, because the error is published while StartController is still
        // running.
        Publications publications;
        QVERIFY(!QCoro::waitFor(controller.StartController(QStringLiteral("session"), QStringLiteral("server.example"),
                                                           station(QStringLiteral("MP3")), true, nullptr)));
        QCOMPARE(controller.Status(), ControllerState::ERROR);
        QCOMPARE(events.all(), QStringList{QStringLiteral("error")});
        QCOMPARE(publications.all().size(), 1);
        QCOMPARE(publications.all().first().text, QStringLiteral("CONTROLLER_ERROR"));
        QCoro::waitFor(controller.StopControllerAsync());
    }

    // Hands the start a status that already has ids. Only the additional id survives; the
    // controller id becomes the stream UID and the type changes from EPISODE to RADIO. The result
    // of the start is ignored because the mirror cannot be reached: the ids must be set even when
    // the connection fails.
    void startTakesOverTheGivenStatusIds()
    {
        auto reports = std::make_shared<RecordingReports>();
        reports->setMirrors({QStringLiteral("http://127.0.0.1:1/none")});
        StreamController controller(reports, quickOptions());
        auto given = std::make_shared<ControllerStatus>();
        given->setControllerId(QStringLiteral("old"));
        given->setAdditionalId(QStringLiteral("extra"));
        given->setControllerType(Corvane::Common::ControllerType::EPISODE);
        QCoro::waitFor(controller.StartController(QStringLiteral("session"), QStringLiteral("server.example"),
                                                  station(QStringLiteral("MP3")), true, given));
        const auto& own = *controller.StateOperator().Status();
        QCOMPARE(own.AdditionalId(), QStringLiteral("extra"));
        QCOMPARE(own.ControllerId(), QStringLiteral("stream-uid"));
        QCOMPARE(own.ControllerType(), Corvane::Common::ControllerType::RADIO);
        QCOMPARE(own.MediaType(), Corvane::Common::MediaType::AUDIO);
        QCoro::waitFor(controller.StopControllerAsync());
    }

    // The source of a station dies while it is recorded: the recording ends in a named, playable
    // file and the controller shows the error within the dead-stream time-out.
    void aLostStreamClosesTheRecordingAndShowsTheError()
    {
        if (!IcecastServer::toolsPresent())
            QSKIP("icecast2, ezstream, sox or lame is not installed");
        QTemporaryDir dir;
        QString error;
        const auto icecast = startStation(dir, &error);
        QVERIFY2(icecast, qPrintable(error));
        IcecastServer& server = *icecast;

        auto reports = std::make_shared<RecordingReports>();
        reports->setMirrors({server.streamUrl().toString()});
        ReaderModule::Options options = quickOptions();
        // Shorter than in the other tests, because a source that merely falls silent is noticed
        // only after this time. The wait for the loss below allows these 3000 ms plus a margin of
        // 10000 ms.
        options.readTimeout = std::chrono::milliseconds(3000);
        StreamController controller(reports, options);
        EventLog events(controller);
        LossLog losses(controller);
        QVERIFY(QCoro::waitFor(controller.StartController(QStringLiteral("session"), QStringLiteral("server.example"),
                                                          station(QStringLiteral("MP3")), true, nullptr)));
        const auto recorder = controller.Recorder();
        QVERIFY(recorder);
        // No player is attached in this test, so the recorder is the only reader that is switched
        // on.
        QCoro::waitFor(recorder->ManageRecording(ShadowRecorderState::CONTINUERECORDING_WAIT));
        QTRY_VERIFY_WITH_TIMEOUT(unfinishedRecordingSize() >= 2 * 16000, 20000);

        // Created just before the source is stopped, so that the publications seen belong to the
        // loss.
        Publications publications;
        server.stopSource();
        // The end of the stream, or at the latest its silence, within the time-out.
        QTRY_COMPARE_WITH_TIMEOUT(losses.all().size(), 1, 3000 + 10000);
        // Which of the three failures appears depends on how the server lets its listeners go: it
        // may close the connection, reset it or leave it open without data.
        const StreamFailure why = losses.all().first();
        QVERIFY2(why == StreamFailure::StreamEnded || why == StreamFailure::StreamReset
                     || why == StreamFailure::StreamSilent,
                 qPrintable(Corvane::Controller::Stream::streamFailureText(why)));
        QCOMPARE(controller.StreamLoss(), why);
        QCOMPARE(controller.Status(), ControllerState::ERROR);
        // The status must already show the error when OnStreamLost is raised, so that a subscriber
        // reading it there does not find the old state.
        QCOMPARE(losses.stateWhenLost, ControllerState::ERROR);
        // The loss may be published in several steps, so only the last entry is checked; an
        // ordinary stop, by contrast, must publish exactly once.
        const auto seen = publications.all();
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last().type, UpdateType::CONTROLLER);
        QCOMPARE(seen.last().controller, ControllerState::ERROR);
        QCOMPARE(seen.last().recorder, ShadowRecorderState::STOPPED);
        QCOMPARE(seen.last().text, QStringLiteral("CONTROLLER_ERROR"));
        // A loss is told through OnStreamLost alone. The events for a failed start and for a stop
        // stay quiet, and "stopped" comes only when the owner stops the controller.
        QCOMPARE(events.all(), QStringList{QStringLiteral("started")});

        // Named when the error shows, not only once the owner stops the controller.
        QCOMPARE(unfinishedRecordingSize(), qint64(-1));
        const QStringList finals = QDir(continualFolder()).entryList({QStringLiteral("Test Radio_*.mp3")}, QDir::Files);
        QCOMPARE(finals.size(), 1);
        const QString file = QDir(continualFolder()).filePath(finals.first());
        // The finished file must hold at least the 32000 bytes that were seen in the unfinished
        // one.
        QVERIFY(QFileInfo(file).size() >= 2 * 16000);
        QProcess probe;
        probe.start(QStringLiteral("ffprobe"),
                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                     QStringLiteral("format=format_name,duration"), QStringLiteral("-of"),
                     QStringLiteral("default=nw=1"), file});
        QVERIFY(probe.waitForFinished(30000));
        const QString answer = QString::fromUtf8(probe.readAllStandardOutput());
        QCOMPARE(probe.exitCode(), 0);
        QVERIFY2(answer.contains(QStringLiteral("format_name=mp3")), qPrintable(answer));
        QTRY_COMPARE(reports->count(QStringLiteral("ConnectionEnded")), 1);

        // Stopping after a loss still raises "stopped" and "ready", but must neither report the
        // loss again nor touch the recording: the list of finished files stays the same as before
        // the stop.
        QCoro::waitFor(controller.StopControllerAsync());
        QCOMPARE(controller.Status(), ControllerState::STOPPED);
        QCOMPARE(events.all(),
                 (QStringList{QStringLiteral("started"), QStringLiteral("stopped"), QStringLiteral("ready")}));
        QCOMPARE(losses.all().size(), 1);
        QCOMPARE(QDir(continualFolder()).entryList({QStringLiteral("Test Radio_*.mp3")}, QDir::Files), finals);
        QDir(continualFolder()).remove(finals.first());
    }

    // The stream ends while the controller is still starting: the loss waits for the start and
    // is not missed.
    void aStreamLostWhileStartingIsNotMissed()
    {
        // Two blocks and an immediate close let the end of the stream fall into the start or just
        // behind it.
        ScriptedStreamServer server;
        QVERIFY(server.start());
        server.setScript({ScriptedStreamServer::awaitRequest(),
                          ScriptedStreamServer::send(ScriptedStreamServer::header(
                              "HTTP/1.0 200 OK",
                              {"Content-Type: audio/mpeg", "icy-metaint: 1000", "icy-br: 128", "icy-name: Short"})),
                          ScriptedStreamServer::send(ScriptedStreamServer::block(QByteArray(1000, '\0')).repeated(2)),
                          ScriptedStreamServer::close()});
        auto reports = std::make_shared<RecordingReports>();
        reports->setMirrors({server.url()});
        StreamController controller(reports, quickOptions());
        // Attached before the start, since the loss may be raised as soon as the start is done.
        LossLog losses(controller);
        Publications publications;
        // The start itself still succeeds; the loss is handled separately and turns the status to
        // ERROR afterwards, which is why the next check polls. An orderly close has to give
        // StreamEnded and no other failure.
        QVERIFY(QCoro::waitFor(controller.StartController(QStringLiteral("session"), QStringLiteral("server.example"),
                                                          station(QStringLiteral("MP3")), true, nullptr)));
        QTRY_COMPARE(losses.all(), QList<StreamFailure>{StreamFailure::StreamEnded});
        QCOMPARE(controller.Status(), ControllerState::ERROR);
        QCOMPARE(controller.Recorder()->Status(), Corvane::Common::RecorderState::STOPPED);
        QCOMPARE(publications.all().last().text, QStringLiteral("CONTROLLER_ERROR"));
        QCoro::waitFor(controller.StopControllerAsync());
        QCOMPARE(controller.Status(), ControllerState::STOPPED);
        QCOMPARE(losses.all().size(), 1);
    }

    // A stop that comes first leaves nothing of the loss handling behind: the controller can go.
    void aStopRightAfterTheLossEndsCleanly()
    {
        // Uses the same short stream as the test before, but stops without waiting for the loss,
        // so the stop and the loss handling compete.
        ScriptedStreamServer server;
        QVERIFY(server.start());
        server.setScript({ScriptedStreamServer::awaitRequest(),
                          ScriptedStreamServer::send(ScriptedStreamServer::header(
                              "HTTP/1.0 200 OK",
                              {"Content-Type: audio/mpeg", "icy-metaint: 1000", "icy-br: 128", "icy-name: Short"})),
                          ScriptedStreamServer::send(ScriptedStreamServer::block(QByteArray(1000, '\0')).repeated(2)),
                          ScriptedStreamServer::close()});
        auto reports = std::make_shared<RecordingReports>();
        reports->setMirrors({server.url()});
        // Held by a unique_ptr so that the test can destroy it before its own end. The reports
        // object is shared and remains usable afterwards.
        auto controller = std::make_unique<StreamController>(reports, quickOptions());
        EventLog events(*controller);
        QVERIFY(QCoro::waitFor(controller->StartController(QStringLiteral("session"), QStringLiteral("server.example"),
                                                           station(QStringLiteral("MP3")), true, nullptr)));
        QCoro::waitFor(controller->StopControllerAsync());
        QCOMPARE(controller->Status(), ControllerState::STOPPED);
        // The sequence is that of an ordinary stop, whether or not the loss was noticed first.
        QCOMPARE(events.all(),
                 (QStringList{QStringLiteral("started"), QStringLiteral("stopped"), QStringLiteral("ready")}));
        QCOMPARE(controller->Recorder()->Status(), Corvane::Common::RecorderState::STOPPED);
        // Gone as the owner drops it on ready-to-remove; a late loss would touch freed memory.
        controller.reset();
        QTRY_COMPARE(reports->count(QStringLiteral("ConnectionEnded")), 1);
    }

    // Stops a controller that was never started while a status subscriber throws. The exception
    // must neither leave StopControllerAsync nor cut it short: the status still becomes STOPPED
    // and "ready" is still raised, the event on which an owner drops the controller.
    void failedDestroyStillTakesTheControllerOffTheLists()
    {
        StreamController controller(std::make_shared<RecordingReports>());
        EventLog events(controller);
        const auto token = ControllerStatusUpdater::Instance().OnControllerStatusWasChanged.add(
            [](const std::shared_ptr<ControllerStatus>&, UpdateType) {
                throw std::runtime_error("status subscriber failed");
            });
        QCoro::waitFor(controller.StopControllerAsync());
        // Removed before the comparisons, because a failing QCOMPARE returns from the test at once
        // and would leave the throwing subscriber in the shared hub.
        ControllerStatusUpdater::Instance().OnControllerStatusWasChanged.remove(token);
        QCOMPARE(controller.Status(), ControllerState::STOPPED);
        QCOMPARE(events.all(), (QStringList{QStringLiteral("stopped"), QStringLiteral("ready")}));
    }
};

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header; without it the meta-object that lists the test slots would be missing at
// link time.
CORVANE_TEST_MAIN(TestStreamController)
#include "tst_StreamController.moc"
