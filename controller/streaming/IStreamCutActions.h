#pragma once

#include "platform/core/Event.h"

#include <QCoroTask>

namespace Corvane::Controller::Streaming {

// What the recorder module asks of the song cutter once per block: whether it is free, whether
// an end/begin or a realignment action is due, and to run it. Without a cutter the module only
// records.
//
// Threading: the checks and actions come from the block's delivering thread, one block at a
// time; the track-end event may come from any thread.
class IStreamCutActions {
public:
    virtual ~IStreamCutActions() = default;

    // Raised on every track end of this stream.
    Platform::Event<> OnXmppRecordingStateChangedEventCome;

    virtual bool IsReady() const = 0;
    // True until a track end of this stream has arrived.
    virtual bool WaitingFoNextSong() const = 0;
    virtual bool CheckForEndBeginActions() = 0;
    virtual QCoro::Task<> MakeEndBeginAction() = 0;
    virtual bool CheckForRealignmentActions() = 0;
    virtual QCoro::Task<> MakeRealignmentAction() = 0;
    virtual void SetXmppWorkerToZeroState() = 0;
    virtual void StopXmppWorker() = 0;
    // Goes on once every song already cut is written, tagged and named.
    virtual QCoro::Task<> SongsFinished() = 0;
};

} // namespace Corvane::Controller::Streaming
