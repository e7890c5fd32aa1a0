/*
 * Runs one radio station from start to stop: a start connects a reader, sizes a ring from the
 * stream's bit rate and attaches a recorder to the reader's second channel. Start, stop, loss
 * handling and session switch take turns on connectionSemaphoreSlimObject, so each sees the
 * finished result of the one before. The reading gate, semaphoreSlimObject, is shared with the
 * reader and marks the boundary between its reading steps. A lost stream is handed from the
 * reader's thread to separate work, which a stop cancels and waits out. partsMutex guards only the
 * pointers and texts shown to other threads.
 */
#include "controller/stream/StreamController.h"

#include "controller/StateModule.h"
#include "controller/streaming/RecorderModule.h"
#include "controller/streaming/StreamInfoBox.h"
#include "controller/streaming/StreamXmppWorker.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/FireAndForget.h"
#include "platform/core/DiagnosticLog.h"

#include <QUuid>

#include <stdexcept>

namespace Corvane::Controller::Stream {

using Common::ControllerState;
using Common::MediaStreamType;
using Common::ShadowPlayerState;
using Common::ShadowRecorderState;
using Streaming::RecorderModule;
using Streaming::StreamInfoBox;
using Streaming::StreamXmppWorker;

namespace {

// Stretch of stream the ring is laid out for. At 128 kbit/s audio takes 16,000 bytes a second, so
// 30 minutes come to 28,800,000 bytes.
constexpr int kRingMinutes = 30;

// A positive list: UNKNOWN and any type added later get no ring and no recorder until they are
// named here.
bool isRecordable(MediaStreamType type)
{
    return type == MediaStreamType::MP3 || type == MediaStreamType::AAC || type == MediaStreamType::AACP;
}

} // namespace

// The reading gate is made here, not by the reader, because the controller itself waits on it in
// DestroyController to let a running reading step finish.
StreamController::StreamController(std::shared_ptr<IStreamReports> streamRequests, Options options)
    : semaphoreSlimObject(std::make_shared<Platform::AsyncGate>()), streamRequests(std::move(streamRequests)),
      options(std::move(options))
{
}

// Awaits no stop. The loss handler and the work it starts use a plain this, so DestroyController
// must have finished before the controller goes.
StreamController::~StreamController() = default;

// Hands out a copy of the pointer taken under the lock, so the caller keeps the object alive and
// can use it, even across a co_await, without holding partsMutex.
std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> StreamController::StationData() const
{
    std::lock_guard lock(partsMutex);
    return stationData;
}

// Null until a start has created the reader, so callers test it. The reader is visible before it
// is connected; its Status() tells how far it is.
std::shared_ptr<ReaderModule> StreamController::Reader() const
{
    std::lock_guard lock(partsMutex);
    return readerModule;
}

// Stays null when the stream's type is not recordable or its ring cannot be sized, even while the
// reader runs.
std::shared_ptr<RecorderModule> StreamController::Recorder() const
{
    std::lock_guard lock(partsMutex);
    return recorderModule;
}

// Written only by a start that finds no byte rate; such a controller still counts as STARTED.
QString StreamController::RecordingRefusal() const
{
    std::lock_guard lock(partsMutex);
    return recordingRefusal;
}

// Keeps a handler's exception from turning a finished start into ERROR or from cutting a stop
// short. The callers hold the connection gate, so a handler must not block until another start,
// stop or session switch is done.
void StreamController::RaiseSafely(ControllerStarted& event)
{
    try {
        event.raise(this);
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("A controller event handler failed"),
                                controllerId + QStringLiteral(": ")
                                    + Platform::exceptionText(std::current_exception()));
    }
}

// True means the controller reached STARTED, with or without a recorder. The arguments are taken
// by value because the coroutine outlives the call expression and needs its own copies after each
// suspension.
QCoro::Task<bool>
StreamController::StartController(QString newSessionId, QString newCorvaneServer,
                                  std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> station, bool,
                                  std::shared_ptr<Types::LivingItems::ControllerStatus> controllerStatus)
{
    auto guard = co_await connectionSemaphoreSlimObject.lock();
    try {
        // The exception goes no further than the catch below: the caller gets false and the status
        // becomes ERROR.
        if (!station || !station->data || !station->data->stream)
            throw std::invalid_argument("a station without a stream");
        // Refers into the station, which the coroutine's own shared_ptr keeps alive across every
        // co_await below.
        const auto& stream = *station->data->stream;
        Platform::diagnosticLog(QStringLiteral("[Starting new radio controller] : ") + stream.streamUID);
        status = ControllerState::STARTING;
        controllerType = Common::ControllerType::RADIO;
        sessionId = newSessionId;
        corvaneServer = newCorvaneServer;
        controllerId = stream.streamUID;
        {
            std::lock_guard lock(partsMutex);
            stationData = station;
        }
        auto& own = *stateOperator->Status();
        // Carries an earlier status over. The copied id and controller type are replaced by the
        // station's just below; the additional id and the player, recorder and downloader states
        // are what remains of it.
        if (controllerStatus) {
            own.setControllerId(controllerStatus->ControllerId());
            own.setAdditionalId(controllerStatus->AdditionalId());
            own.setControllerType(controllerStatus->ControllerType());
            own.setControllerStateIndex(controllerStatus->ControllerStateIndex());
            own.setPlayerStateIndex(controllerStatus->PlayerStateIndex());
            own.setRecorderStateIndex(controllerStatus->RecorderStateIndex());
            own.setDownloaderStateIndex(controllerStatus->DownloaderStateIndex());
        }
        own.setControllerId(stream.streamUID);
        own.setControllerType(Common::ControllerType::RADIO);
        own.setMediaType(Common::MediaType::AUDIO);
        stateOperator->SetControllerStatus(ControllerState::STARTING, false);

        auto reader = ReaderModule::create(sessionId, corvaneServer, stream.streamUID, stream.streamDisplayType,
                                           semaphoreSlimObject, streamRequests, options.reader);
        {
            std::lock_guard lock(partsMutex);
            readerModule = reader;
        }
        // Before the start: the stream may be lost as soon as it runs.
        readerLost = reader->OnStreamLost.subscribe([this](StreamFailure why) { Reader_OnStreamLost(why); });
        // New for each start, so two runs of the same station stay distinguishable.
        controllerGuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const bool ok = co_await reader->StartConnectionToTheStation();
        // Tested before ok, so that a start broken off by a stop is not published as an error. The
        // stop is already waiting for the gate and does the clean-up once this returns.
        if (terminated) {
            status = ControllerState::TERMINATED;
            co_return false;
        }
        // The reader reports a failed connection as false, not as an exception; the reason can be
        // read from its Failure().
        if (!ok) {
            stateOperator->SetControllerStatus(ControllerState::ERROR, true);
            status = ControllerState::ERROR;
            RaiseSafely(OnControllerErrorStarting);
            co_return false;
        }
        if (!isRecordable(reader->StreamType()))
            co_return false;

        // Two sources: the sound parameters found in the first block and the bit rate from the
        // answer header. Recording is refused only if they yield no usable rate.
        const qint32 bitRate = StreamInfoBox::RecordableBitRate(reader->Id3BitRate(), reader->IcyBitRate());
        auto box = std::make_shared<StreamInfoBox>(sessionId, corvaneServer, stream.streamUID, controllerGuid,
                                                   reader->StreamFileExtensionType(), qint32(reader->IcyMetaint()),
                                                   bitRate, kRingMinutes, stream.name, stream.logo,
                                                   options.continueRecordingSeconds, options.recordingFolder);
        if (!box->RingParameters().IsUsable()) {
            // Without a byte rate there is no ring to size: the station plays, nothing records.
            const QString why = QStringLiteral("No byte rate: no audio frame in the first block and no icy-br");
            Platform::diagnosticLog(QStringLiteral("[Recording refused] : ") + why, stream.streamUID);
            {
                std::lock_guard lock(partsMutex);
                recordingRefusal = why;
            }
            stateOperator->SetControllerStatus(ControllerState::STARTED, false);
            // Told apart from an idle recorder: the status shows the refusal.
            stateOperator->SetRecorderError(true);
            status = ControllerState::STARTED;
            RaiseSafely(OnControllerStarted);
            co_return true;
        }
        // Copied out so that the factory below captures plain values and the box, not this
        // controller.
        Api::Events::XmppManager* trackEvents = options.trackEvents;
        auto makeCutter = [box, trackEvents, tagger = options.songTagger](const auto& ring) {
            return StreamXmppWorker::create(box, ring, trackEvents, tagger);
        };
        // Must follow the successful connection: the reader makes its channels during its start,
        // so RecorderChannel() has nothing to offer before that.
        auto recorder = RecorderModule::create(box, reader->RecorderChannel(), *stateOperator, makeCutter);
        {
            std::lock_guard lock(partsMutex);
            streamInfoBox = box;
            recorderModule = recorder;
        }
        co_await recorder->StartRecorderModule();
        stateOperator->SetControllerStatus(ControllerState::STARTED, false);
        // A ring that could not be opened keeps its published error.
        if (recorder->RingRecorder()->Failure().isEmpty())
            stateOperator->SetRecorderStatus(ShadowRecorderState::IDLINGRECORDING, false);
        // Set before the event so that handlers see STARTED. A loss that happened during the start
        // is waiting for the gate and is acted on only if it finds this value.
        status = ControllerState::STARTED;
        RaiseSafely(OnControllerStarted);
        co_return true;
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("Radio controller start failed"),
                                controllerId + QStringLiteral(": ")
                                    + Platform::exceptionText(std::current_exception()));
    }
    // Reached only after an exception, as every path through the try block returns.
    status = ControllerState::ERROR;
    co_return false;
}

// Sets the flag before asking for the gate: a running start holds the gate until it ends, so the
// flag is the only way to tell it that its result is no longer wanted.
QCoro::Task<> StreamController::StopControllerAsync()
{
    if (status == ControllerState::STARTING)
        terminated = true;
    co_await DestroyController();
}

// Works from the source outwards: first the reader, then pending loss handling, then the recorder,
// which by then gets no more blocks. An exception skips the remaining steps of the try block, but
// the status still ends as STOPPED and both events are raised.
QCoro::Task<> StreamController::DestroyController()
{
    auto guard = co_await connectionSemaphoreSlimObject.lock();
    try {
        status = ControllerState::STOPPING;
        Platform::diagnosticLog(QStringLiteral("[Stopping radio controller] : ")
                                + stateOperator->Status()->ControllerId());
        stateOperator->SetControllerStatus(ControllerState::STOPPING, false);
        if (const auto reader = Reader()) {
            co_await reader->StopConnectionToTheStation();
            // Losses are raised inside reading steps: past this barrier none is on its way in.
            auto reading = co_await semaphoreSlimObject->lock();
        }
        // Cancel first, then wait. Loss handling queues for the connection gate held here, so
        // waiting for it without the cancel would never end.
        lossCancel.request_stop();
        co_await lossWork.drained();
        // A lost stream has stopped its recorder already.
        if (const auto recorder = Recorder(); recorder && recorder->Status() != Common::RecorderState::STOPPED)
            co_await recorder->StopRecorderModule();
        stateOperator->SetPlayerStatus(ShadowPlayerState::STOPPED, false);
        stateOperator->SetRecorderStatus(ShadowRecorderState::STOPPED, false);
        stateOperator->SetControllerStatus(ControllerState::STOPPED, true);
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("Radio controller stop failed"),
                                controllerId + QStringLiteral(": ")
                                    + Platform::exceptionText(std::current_exception()));
    }
    isPlayingController = false;
    isRecordingController = false;
    isDownloadingController = false;
    status = ControllerState::STOPPED;
    // Also after a failure: the owner takes the controller off its lists on these.
    RaiseSafely(OnControllerStopped);
    // Comes last, so handlers of OnControllerStopped have run before the owner is told it may let
    // go of the controller.
    RaiseSafely(OnControllerReadyToRemove);
}

// Called inside the reading gate, so it must return without waiting. The hold is taken here, not
// in the started work: a stop that has passed the reading gate then surely finds it counted in
// lossWork.
void StreamController::Reader_OnStreamLost(StreamFailure why)
{
    // Held until the handling ends, so that a destroy can wait for it.
    auto hold = std::make_shared<Platform::WorkCounter::Hold>(lossWork.hold());
    auto handle = [this, why, hold] { return HandleStreamLost(why); };
    Platform::fireAndForget(std::move(handle), QStringLiteral("Radio stream loss"));
}

QCoro::Task<> StreamController::HandleStreamLost(StreamFailure why)
{
    try {
        // Waits for a start or session switch in progress; the token lets a stop end this wait
        // with OperationCanceled.
        auto guard = co_await connectionSemaphoreSlimObject.lock(lossCancel.get_token());
        // A start that did not end STARTED is stopped by its owner anyway.
        if (status != ControllerState::STARTED)
            co_return;
        Platform::diagnosticLog(QStringLiteral("[Radio stream lost] : ") + streamFailureText(why), controllerId);
        streamLoss = why;
        // Leaving STARTED also makes any further loss report return at the check above.
        status = ControllerState::ERROR;
        // Has its own try block so that a recorder that fails to stop cannot keep the loss from
        // being published and raised.
        try {
            // Closes and names the continuous file; songs being tagged are finished.
            if (const auto recorder = Recorder(); recorder && recorder->Status() == Common::RecorderState::STARTED)
                co_await recorder->StopRecorderModule();
        } catch (...) {
            Platform::diagnosticLog(QStringLiteral("Recorder stop after a lost stream failed"),
                                    controllerId + QStringLiteral(": ")
                                        + Platform::exceptionText(std::current_exception()));
        }
        stateOperator->SetRecorderStatus(ShadowRecorderState::STOPPED, false);
        stateOperator->SetControllerStatus(ControllerState::ERROR, true);
        // Released before the event so that a handler can set off a stop, which needs this gate.
        // The work still counts in lossWork while handlers run, so that stop completes only after
        // they have returned.
        guard.release();
        OnStreamLost.raise(why);
    } catch (const Platform::OperationCanceled&) {
        // A stop came first: it closes everything itself.
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("Radio stream loss handling failed"),
                                controllerId + QStringLiteral(": ")
                                    + Platform::exceptionText(std::current_exception()));
    }
}

// Moves a running controller to a new session without reconnecting. Exceptions are logged and not
// passed on, so completion alone does not prove that the switch worked.
QCoro::Task<> StreamController::SetControllerToZeroState(QString newSessionId, QString newCorvaneServer)
{
    auto guard = co_await connectionSemaphoreSlimObject.lock();
    try {
        sessionId = newSessionId;
        corvaneServer = newCorvaneServer;
        std::shared_ptr<StreamInfoBox> box;
        {
            std::lock_guard lock(partsMutex);
            box = streamInfoBox;
        }
        if (box) {
            box->setSessionId(newSessionId);
            box->setCorvaneServer(newCorvaneServer);
        }
        const auto reader = Reader();
        // Both states must be STARTED. Otherwise only the controller's fields and the box, if
        // there is one, take the new session, and the ring is left as it is.
        if (stateOperator->Status()->ControllerStateIndex() == ControllerState::STARTED && reader
            && reader->Status() == Common::ReaderState::STARTED) {
            // Inside the reader's gate, as its byte count restarts: no block read meanwhile lands in
            // the emptied ring, whose positions must match the new count.
            const std::function<void()> restart = [recorder = Recorder()] {
                // Checked when the reader calls this, not when it is built, since the recorder may
                // have stopped while the switch waited for the reading gate.
                if (!recorder || recorder->Status() != Common::RecorderState::STARTED)
                    return;
                if (recorder->XmppWorker())
                    recorder->XmppWorker()->SetXmppWorkerToZeroState();
                recorder->RingRecorder()->SetIdlingStreamToZeroState();
            };
            // A switch that fails raises the reader's OnStreamLost; its handling waits for the
            // connection gate and so runs after this method has ended.
            co_await reader->SimulateConnectionToTheStation(newSessionId, newCorvaneServer, restart);
        }
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("Radio controller session switch failed"),
                                controllerId + QStringLiteral(": ")
                                    + Platform::exceptionText(std::current_exception()));
    }
}

} // namespace Corvane::Controller::Stream
