#pragma once

#include "platform/core/Event.h"

#include <QByteArray>

#include <atomic>
#include <mutex>

namespace Corvane::Controller {

// Hands one block of stream audio at a time from a reader to one consumer (1 the player,
// 2 the recorder) and tells each side when the other has done its part. No queue: one block.
//
// Threading: the copy in or out, its count, its flag and its event are one step under the
// channel's lock, and the filled and cleared handlers run inside it (re-entrant, so a handler
// may take the block on the same thread). Start, stop, close and the two notices take no lock.
class DataChannel {
public:
    using ChannelIsFilled = Platform::Event<int>;
    using ChannelIsCleared = Platform::Event<int>;
    using ChannelIsStopped = Platform::Event<int>;
    using ChannelIsClosed = Platform::Event<int>;

    DataChannel(int channelSize, int bitRate, int channelNumber, bool channelIsPassive);

    ChannelIsFilled OnChannelIsFilled;
    ChannelIsCleared OnChannelIsCleared;
    // The consumer has left: a reader waiting for this channel's block to be taken goes on
    // without it.
    ChannelIsStopped OnChannelIsStopped;
    // The reader has left (stopped, or its stream lost): no block follows, so a consumer
    // waiting for one ends its stream.
    ChannelIsClosed OnChannelIsClosed;

    // Copies bytes in from offset 0; std::length_error for more bytes than the channel holds.
    void SetBytesToChannel(const QByteArray& bytes, bool notify);
    // Copies the whole block into bytes; std::length_error when bytes is shorter than a block.
    void GetBytesFromChannel(QByteArray& bytes, bool notify);
    void StartStreamChannel();
    void StopStreamChannel();
    void CloseStreamChannel();
    void NotifyFilled();
    void NotifyCleared();

    int ChannelNumber() const { return channelNumber; }
    int SetRevision() const { return setRevision; }
    void setSetRevision(int value) { setRevision = value; }
    int GetRevision() const { return getRevision; }
    void setGetRevision(int value) { getRevision = value; }
    int ChannelSize() const { return channelSize; }
    void setChannelSize(int value) { channelSize = value; }
    int BitRate() const { return bitRate; }
    void setBitRate(int value) { bitRate = value; }
    bool InUse() const { return inUse; }
    void setInUse(bool value) { inUse = value; }
    bool ChannelIsPassive() const { return channelIsPassive; }
    void setChannelIsPassive(bool value) { channelIsPassive = value; }
    bool IsDataFilled() const { return isDataFilled; }
    void setIsDataFilled(bool value) { isDataFilled = value; }
    bool IsDataCleared() const { return isDataCleared; }
    void setIsDataCleared(bool value) { isDataCleared = value; }

private:
    std::recursive_mutex lockObject;
    const int channelNumber;
    std::atomic<int> channelSize;
    std::atomic<int> bitRate;
    std::atomic<int> setRevision{0};
    std::atomic<int> getRevision{0};
    QByteArray channelStorage;
    std::atomic<bool> inUse{false};
    std::atomic<bool> channelIsPassive;
    std::atomic<bool> isDataFilled{false};
    std::atomic<bool> isDataCleared{false};
};

} // namespace Corvane::Controller
