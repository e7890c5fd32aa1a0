#pragma once

#include "common/ControllerStates.h"
#include "common/tags/ID3Helper.h"
#include "controller/ItemController.h"
#include "controller/stream/IStreamReports.h"
#include "controller/stream/ReaderModule.h"
#include "controller/stream/StreamFailure.h"
#include "controller/streaming/StreamRingParameters.h"
#include "platform/async/AsyncGate.h"
#include "platform/async/Cancellation.h"
#include "platform/async/WorkCounter.h"
#include "platform/core/Event.h"
#include "types/LivingItems/ControllerStatus.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"

#include <QCoroTask>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

namespace Corvane::Api::Events {
class XmppManager;
}

namespace Corvane::Controller::Streaming {
class RecorderModule;
class StreamInfoBox;
} // namespace Corvane::Controller::Streaming

namespace Corvane::Controller::Stream {

// Outside the controller: a nested struct with member initializers cannot be a default argument.
struct StreamControllerOptions {
    StreamControllerOptions() = default;
    StreamControllerOptions(ReaderModule::Options reader) : reader(reader) {} // NOLINT: a reader's options are enough
    ReaderModule::Options reader;
    // The length of one continuous file.
    qint32 continueRecordingSeconds = Streaming::StreamRingParameters::DefaultContinueRecordingSeconds;
    // Null: the folders of the settings.
    QString recordingFolder;
    // Where the song cutter takes the track events from, given by the owner (the app passes its
    // XMPP channel); null: no track events reach the cutter.
    Api::Events::XmppManager* trackEvents = nullptr;
    // Tags cut songs; its client fetches the covers.
    Common::TagsHelper::ID3Helper songTagger;
};

// The item controller of one radio stream: connects it through a reader and, for MP3, AAC and
// AAC+ streams, keeps its last 30 minutes in the recorder's ring; stopping closes both; a
// session switch moves it to the new session without breaking the connection.
//
// A stream whose byte rate cannot be told (no frame in the first block, no "icy-br") still
// plays, but records nothing: RecordingRefusal() says why, Recorder() stays empty and the
// status shows the recorder error (StateModule::SetRecorderError). So a started controller
// records exactly when Recorder() is not empty: callers check that, or RecordingRefusal().
//
// A started stream that ends, is reset or stays silent for the reader's time-out is lost: the
// controller stops its recorder (the continuous file is closed and named), goes to ERROR and
// publishes it, then raises OnStreamLost. The owner stops the controller as after any error.
//
// Threading: start, destroy and session switch never overlap (one gate); the four events are
// raised on the thread the operation runs on by then. The caller keeps the controller alive
// while an operation runs.
class StreamController : public ItemController {
public:
    using Options = StreamControllerOptions;

    explicit StreamController(std::shared_ptr<IStreamReports> streamRequests, Options options = Options());
    ~StreamController() override;

    // Raised once, on a pool thread, when the stream of a started controller is lost, after the
    // error state has been published and the recording closed. Subscribe before the start, so
    // that an early loss is not missed.
    Platform::Event<StreamFailure> OnStreamLost;

    // True when the controller is STARTED. controllerStatus may be null; controllerForPlaying
    // is the owner's business.
    QCoro::Task<bool> StartController(QString sessionId, QString corvaneServer,
                                      std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> station,
                                      bool controllerForPlaying,
                                      std::shared_ptr<Types::LivingItems::ControllerStatus> controllerStatus);
    QCoro::Task<> StopControllerAsync() override;
    QCoro::Task<> SetControllerToZeroState(QString sessionId, QString corvaneServer) override;

    Common::ControllerState Status() const { return status; }
    void setStatus(Common::ControllerState value) { status = value; }
    std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> StationData() const;
    std::shared_ptr<ReaderModule> Reader() const;
    std::shared_ptr<Streaming::RecorderModule> Recorder() const;
    // Empty while recording is possible.
    QString RecordingRefusal() const;
    // Why the stream was lost; None while it runs.
    StreamFailure StreamLoss() const { return streamLoss; }

private:
    QCoro::Task<> DestroyController();
    void RaiseSafely(ControllerStarted& event);
    // The reader's loss arrives inside its reading step; the handling goes on by itself.
    void Reader_OnStreamLost(StreamFailure why);
    QCoro::Task<> HandleStreamLost(StreamFailure why);

    Platform::AsyncGate connectionSemaphoreSlimObject;
    const std::shared_ptr<Platform::AsyncGate> semaphoreSlimObject;
    const std::shared_ptr<IStreamReports> streamRequests;
    const Options options;
    // The parts below are replaced only inside the gate; the lock covers readers outside it.
    mutable std::mutex partsMutex;
    std::shared_ptr<ReaderModule> readerModule;
    std::shared_ptr<Streaming::RecorderModule> recorderModule;
    std::shared_ptr<Streaming::StreamInfoBox> streamInfoBox;
    std::shared_ptr<Types::Radio::BroadcastRadioSingleStationEntity> stationData;
    QString recordingRefusal;
    std::atomic<Common::ControllerState> status{Common::ControllerState::NONE};

    // A loss handling waits for the gate behind a running start; a destroy that holds the gate
    // first cancels that wait, and waits until no handling runs before it lets the owner go.
    Platform::CancellationSource lossCancel;
    Platform::WorkCounter lossWork;
    std::atomic<StreamFailure> streamLoss{StreamFailure::None};
    // Replaced only inside the gate.
    Platform::EventSubscription readerLost;
};

} // namespace Corvane::Controller::Stream
