#pragma once

#include "common/ComponentStates.h"
#include "common/ControllerStates.h"
#include "controller/DataChannel.h"
#include "controller/StateModule.h"
#include "controller/streaming/IStreamCutActions.h"
#include "controller/streaming/StreamBufferWriter.h"
#include "controller/streaming/StreamInfoBox.h"
#include "controller/streaming/StreamObjects.h"
#include "controller/streaming/StreamRingRecorder.h"

#include <QByteArray>
#include <QCoroTask>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace Corvane::Controller::Streaming {

// The recording side of one stream controller: takes each block of the recorder channel,
// writes it to the ring (and the continuous file) through the ring recorder, runs at most one
// due cut action, and only then tells the channel the block was taken, so cut work paces the
// reading. Turns the user's recording mode into ring switches and the shown recorder state.
//
// A failure of the ring recorder (a write, or a file that cannot be opened) is published as the
// recorder's error state (StateModule::SetRecorderError); RingRecorder()->Failure() tells why.
//
// Threading: made with create() and held by shared_ptr. Blocks arrive on the reader's thread
// inside the channel's lock; an awaited cut action continues on the pool, and the cleared
// notice follows from there. Start, stop and mode changes from the owner's thread.
class RecorderModule : public std::enable_shared_from_this<RecorderModule> {
    struct Token {};

public:
    // Makes the song cutter over the ring of each start; none records without cutting.
    using CutActionsFactory =
        std::function<std::shared_ptr<IStreamCutActions>(const std::shared_ptr<StreamRingRecorder>& ringRecorder)>;

    static std::shared_ptr<RecorderModule> create(std::shared_ptr<StreamInfoBox> streamInfoBox,
                                                  std::shared_ptr<DataChannel> recorderChannel,
                                                  StateModule& stateOperator,
                                                  CutActionsFactory cutActionsFactory = nullptr);
    RecorderModule(Token, std::shared_ptr<StreamInfoBox> streamInfoBox, std::shared_ptr<DataChannel> recorderChannel,
                   StateModule& stateOperator, CutActionsFactory cutActionsFactory);
    ~RecorderModule();
    RecorderModule(const RecorderModule&) = delete;
    RecorderModule& operator=(const RecorderModule&) = delete;

    // Failures reach the caller.
    QCoro::Task<> StartRecorderModule();
    QCoro::Task<> ManageRecording(Common::ShadowRecorderState newState);
    QCoro::Task<> StopRecorderModule();
    void AddEventHandlers();
    void RemoveEventHandlers();

    Common::RecorderState Status() const { return status; }
    const std::shared_ptr<StreamRingRecorder>& RingRecorder() const { return streamRingRecorder; }
    StreamBufferWriter& BufferWriter() { return streamBufferWriter; }
    const std::shared_ptr<IStreamCutActions>& XmppWorker() const { return streamXmppWorker; }
    const std::shared_ptr<StreamInfoBox>& InfoBox() const { return streamInfoBox; }

private:
    void Channel_OnChannelIsFilled(int number);
    QCoro::Task<> MakeDistributorActions();
    void StreamXmppWorker_OnXmppRecordingStateChangedEventCome();

    const std::shared_ptr<std::mutex> readWriteLockIdling;
    const std::shared_ptr<DataChannel> recorderChannel;
    std::shared_ptr<StreamObjects> streamObjects;
    const std::shared_ptr<StreamInfoBox> streamInfoBox;
    std::shared_ptr<StreamRingRecorder> streamRingRecorder;
    StreamBufferWriter streamBufferWriter;
    const CutActionsFactory cutActionsFactory;
    std::shared_ptr<IStreamCutActions> streamXmppWorker;
    QByteArray recordBytes;
    std::atomic<Common::RecorderState> status{Common::RecorderState::NONE};
    StateModule& stateOperator;
    unsigned long long filledToken = 0;
    unsigned long long trackEndToken = 0;
    unsigned long long failedToken = 0;
};

} // namespace Corvane::Controller::Streaming
