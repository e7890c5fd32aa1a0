#pragma once

#include <QtGlobal>

namespace Corvane::Controller::Streaming {

// Sizes and live positions of one stream's ring file and continuous file. Positions count
// audio bytes of the stream (metadata excluded), the unit of the server's track byte counts.
//
// A byte rate or block size of 0 gives a ring of 0 blocks: IsUsable() is false and the ring
// recorder refuses to open it, so nothing divides by the ring length.
//
// Threading: the positions are changed by the ring recorder under its lock and read under it.
class StreamRingParameters {
public:
    static constexpr qint32 DefaultContinueRecordingSeconds = 3600;

    // continueRecordingSeconds: the length of one continuous file (tests shorten the hour).
    StreamRingParameters(qint32 ringLengthInMinutes, qint32 metaInt, qint32 byteRate,
                         qint32 continueRecordingSeconds = DefaultContinueRecordingSeconds);

    bool IsUsable() const { return ringLengthInMetaintCount > 0 && metaInt > 0; }

    qint32 MaxLengthForContinueRecordingInSeconds() const { return maxLengthForContinueRecordingInSeconds; }
    qint32 MaxLengthForContinueRecordingInBytes() const { return maxLengthForContinueRecordingInBytes; }
    qint32 RingCounter() const { return ringCounter; }
    void setRingCounter(qint32 value) { ringCounter = value; }
    qint64 CurrentMinPosition() const { return currentIdlingMinPosition; }
    void setCurrentMinPosition(qint64 value) { currentIdlingMinPosition = value; }
    qint64 CurrentMaxPosition() const { return currentIdlingMaxPosition; }
    void setCurrentMaxPosition(qint64 value) { currentIdlingMaxPosition = value; }
    qint32 RingLengthInMetaintCount() const { return ringLengthInMetaintCount; }
    qint64 RingLengthInByteCount() const { return ringLengthInByteCount; }
    qint32 RingMetaintStep() const { return ringMetaintStep; }
    void setRingMetaintStep(qint32 value) { ringMetaintStep = value; }
    qint64 ContinueStreamLengthInBytes() const { return continueStreamLengthInBytes; }
    void setContinueStreamLengthInBytes(qint64 value) { continueStreamLengthInBytes = value; }

private:
    qint32 metaInt;
    qint32 maxLengthForContinueRecordingInSeconds;
    qint32 maxLengthForContinueRecordingInBytes;
    qint32 ringCounter = 0;
    qint64 currentIdlingMinPosition = 0;
    qint64 currentIdlingMaxPosition = 0;
    qint32 ringLengthInMetaintCount;
    qint64 ringLengthInByteCount;
    qint32 ringMetaintStep = 0;
    qint64 continueStreamLengthInBytes = 0;
};

} // namespace Corvane::Controller::Streaming
