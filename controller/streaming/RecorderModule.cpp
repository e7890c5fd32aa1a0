/*
 * Drives the recording of one stream block by block. A start builds the ring recorder and, if a
 * factory was given, the cutter, sets the ring idling and then starts the channel. From then on
 * each filled notice launches one pass that fetches the block, writes or queues it, runs a due cut
 * action and reports the channel cleared. Mode changes go to the ring first and then to the shown
 * state, which a track end can later move out of its waiting form.
 */
#include "controller/streaming/RecorderModule.h"

#include "platform/async/ExceptionText.h"
#include "platform/async/FireAndForget.h"
#include "platform/core/DiagnosticLog.h"

namespace Corvane::Controller::Streaming {

using Common::RecorderState;
using Common::ShadowRecorderState;

std::shared_ptr<RecorderModule> RecorderModule::create(std::shared_ptr<StreamInfoBox> streamInfoBox,
                                                       std::shared_ptr<DataChannel> recorderChannel,
                                                       StateModule& stateOperator, CutActionsFactory cutActionsFactory)
{
    return std::make_shared<RecorderModule>(Token(), std::move(streamInfoBox), std::move(recorderChannel),
                                            stateOperator, std::move(cutActionsFactory));
}

RecorderModule::RecorderModule(Token, std::shared_ptr<StreamInfoBox> streamInfoBox,
                               std::shared_ptr<DataChannel> recorderChannel, StateModule& stateOperator,
                               CutActionsFactory cutActionsFactory)
    : readWriteLockIdling(std::make_shared<std::mutex>()), recorderChannel(std::move(recorderChannel)),
      streamInfoBox(std::move(streamInfoBox)), cutActionsFactory(std::move(cutActionsFactory)),
      stateOperator(stateOperator)
{
}

// The ring recorder and the cutter exist only once a start has created them, hence the null
// checks. Both are shared objects that may outlive this module, so its handlers are taken off them
// here.
RecorderModule::~RecorderModule()
{
    RemoveEventHandlers();
    if (streamRingRecorder)
        streamRingRecorder->OnRecordingFailed.remove(failedToken);
    if (streamXmppWorker)
        streamXmppWorker->OnXmppRecordingStateChangedEventCome.remove(trackEndToken);
}

void RecorderModule::AddEventHandlers()
{
    // Handlers hold the module weakly: a shared pointer stored in the channel, which the module
    // itself owns a share of, would form a cycle and the destructor would never run.
    const std::weak_ptr<RecorderModule> weak = weak_from_this();
    filledToken = recorderChannel->OnChannelIsFilled.add([weak](int number) {
        if (const auto module = weak.lock())
            module->Channel_OnChannelIsFilled(number);
    });
}

void RecorderModule::RemoveEventHandlers() { recorderChannel->OnChannelIsFilled.remove(filledToken); }

QCoro::Task<> RecorderModule::StartRecorderModule()
{
    status = RecorderState::STARTING;
    AddEventHandlers();
    streamObjects = std::make_shared<StreamObjects>();
    // One array, sized to the metadata interval, serves all blocks; a negative interval gives an
    // empty array instead of a negative size.
    recordBytes = QByteArray(qMax(0, streamInfoBox->MetaInt()), '\0');
    streamRingRecorder = StreamRingRecorder::create(streamInfoBox, streamObjects, readWriteLockIdling);
    {
        const std::weak_ptr<RecorderModule> weak = weak_from_this();
        failedToken = streamRingRecorder->OnRecordingFailed.add([weak](const QString&) {
            if (const auto module = weak.lock())
                module->stateOperator.SetRecorderError(true);
        });
    }
    // A worker per start: a stopped one is not used again.
    streamXmppWorker = cutActionsFactory ? cutActionsFactory(streamRingRecorder) : nullptr;
    if (streamXmppWorker) {
        const std::weak_ptr<RecorderModule> weak = weak_from_this();
        trackEndToken = streamXmppWorker->OnXmppRecordingStateChangedEventCome.add([weak] {
            if (const auto module = weak.lock())
                module->StreamXmppWorker_OnXmppRecordingStateChangedEventCome();
        });
    }
    // The ring is switched before the channel starts, so the first block already meets a prepared
    // recorder. A switch that only records its failure does not end the start: the channel is
    // still started and the status becomes STARTED.
    co_await ManageRecording(ShadowRecorderState::IDLINGRECORDING);
    recorderChannel->StartStreamChannel();
    status = RecorderState::STARTED;
}

void RecorderModule::Channel_OnChannelIsFilled(int)
{
    // The block coroutine itself holds only a plain this; the shared pointer captured in the
    // closure is what can keep the module alive across its awaits.
    auto self = shared_from_this();
    auto run = [self] { return self->MakeDistributorActions(); };
    Platform::fireAndForget(std::move(run), QStringLiteral("Recorder block"));
}

QCoro::Task<> RecorderModule::MakeDistributorActions()
{
    try {
        recorderChannel->GetBytesFromChannel(recordBytes, false);
        StreamRingRecorder& ring = *streamRingRecorder;
        // While the ring is not ready the fetched block is dropped, yet the channel is still told
        // it was taken.
        if (ring.IsReady()) {
            // For example, if the cutter is busy during blocks 5 and 6, both are queued; when
            // block 7 finds it free, 5, 6 and 7 are written in that order.
            if (!streamXmppWorker || streamXmppWorker->IsReady()) {
                // Blocks kept while the cutter was busy go first, in stream order.
                while (streamBufferWriter.IsFilled()) {
                    const std::optional<QByteArray> kept = streamBufferWriter.GetBytes();
                    // The filled flag can still be set on a queue that ClearBuffer has emptied;
                    // without this exit the loop would then spin forever.
                    if (!kept)
                        break;
                    ring.RecordBytes(*kept);
                }
                ring.RecordBytes(recordBytes);
            } else {
                streamBufferWriter.StoreBytes(recordBytes);
            }
        }
        // Readiness is asked again because the writes above may have changed it. The end/begin
        // check runs in every mode and comes first; when it is due, realignment is not even
        // checked until a later block.
        if (ring.IsReady() && streamXmppWorker) {
            const ShadowRecorderState mode = ring.RecordType();
            if (streamXmppWorker->CheckForEndBeginActions()) {
                co_await streamXmppWorker->MakeEndBeginAction();
            } else if ((mode == ShadowRecorderState::RECORDANDCUT || mode == ShadowRecorderState::RECORDANDCUT_WAIT)
                       && streamXmppWorker->CheckForRealignmentActions()) {
                co_await streamXmppWorker->MakeRealignmentAction();
            }
        }
    } catch (...) {
        Platform::diagnosticLog(QStringLiteral("Recorder block failed"),
                                QStringLiteral("stream ") + streamInfoBox->StreamId() + QStringLiteral(": ")
                                    + Platform::exceptionText(std::current_exception()));
    }
    // Also after a failure: reading goes on.
    recorderChannel->NotifyCleared();
}

QCoro::Task<> RecorderModule::ManageRecording(ShadowRecorderState newState)
{
    co_await streamRingRecorder->SwitchRecordingType(newState);
    // The switch failed, and its failure was published: the mode it asked for is not shown.
    if (!streamRingRecorder->Failure().isEmpty())
        co_return;
    ShadowRecorderState shown = newState;
    // If a track end has already arrived, a requested waiting mode is shown as its active form at
    // once: RECORDANDCUT_WAIT becomes RECORDANDCUT. Otherwise the display would keep waiting until
    // the next track end.
    if (streamXmppWorker && !streamXmppWorker->WaitingFoNextSong()) {
        if (newState == ShadowRecorderState::RECORDANDCUT_WAIT)
            shown = ShadowRecorderState::RECORDANDCUT;
        else if (newState == ShadowRecorderState::CONTINUERECORDING_WAIT)
            shown = ShadowRecorderState::CONTINUERECORDING;
    }
    stateOperator.SetRecorderStatus(shown, true);
}

void RecorderModule::StreamXmppWorker_OnXmppRecordingStateChangedEventCome()
{
    // Works from the shown state and changes nothing but that; the ring's own mode is untouched.
    // In a mode that is not waiting, further track ends have no effect here.
    const ShadowRecorderState current = stateOperator.Status()->RecorderStateIndex();
    if (current == ShadowRecorderState::RECORDANDCUT_WAIT)
        stateOperator.SetRecorderStatus(ShadowRecorderState::RECORDANDCUT, true);
    else if (current == ShadowRecorderState::CONTINUERECORDING_WAIT)
        stateOperator.SetRecorderStatus(ShadowRecorderState::CONTINUERECORDING, true);
}

// Needs an earlier start that created the ring recorder. The ring is stopped first, then the
// cutter, and blocks still queued are discarded, not written. The channel subscription stays until
// RemoveEventHandlers or the destructor ends it.
QCoro::Task<> RecorderModule::StopRecorderModule()
{
    status = RecorderState::STOPPING;
    co_await streamRingRecorder->StopRingRecorder();
    if (streamXmppWorker) {
        streamXmppWorker->StopXmppWorker();
        streamXmppWorker->OnXmppRecordingStateChangedEventCome.remove(trackEndToken);
        // A song still being tagged is already recorded: the stop does not leave it behind.
        co_await streamXmppWorker->SongsFinished();
    }
    streamBufferWriter.ClearBuffer();
    status = RecorderState::STOPPED;
}

} // namespace Corvane::Controller::Streaming
