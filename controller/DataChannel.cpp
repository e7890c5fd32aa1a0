/*
 * Moves single blocks of audio between a reader and a consumer through one fixed buffer. The
 * reader's copy in raises "filled", the consumer's copy out raises "cleared", and the two sides
 * take turns on these events. Revisions count the copies on each side since the last start or
 * stop.
 */
#include "controller/DataChannel.h"

#include <cstring>
#include <stdexcept>

namespace Corvane::Controller {

// The storage gets its length here, and a negative size gives an empty one. The length checks use
// the storage, so a later setChannelSize doesn't change what fits.
DataChannel::DataChannel(int channelSize, int bitRate, int channelNumber, bool channelIsPassive)
    : channelNumber(channelNumber), channelSize(channelSize), bitRate(bitRate),
      channelStorage(qMax(0, channelSize), '\0'), channelIsPassive(channelIsPassive)
{
}

void DataChannel::SetBytesToChannel(const QByteArray& bytes, bool notify)
{
    std::lock_guard lock(lockObject);
    // Lowered before the length check, so a refused block leaves the flag false and the revision
    // unchanged.
    isDataFilled = false;
    if (bytes.size() > channelStorage.size())
        throw std::length_error("a block larger than the channel");
    std::memcpy(channelStorage.data(), bytes.constData(), size_t(bytes.size()));
    ++setRevision;
    isDataFilled = true;
    if (notify)
        OnChannelIsFilled.raise(channelNumber);
}

void DataChannel::GetBytesFromChannel(QByteArray& bytes, bool notify)
{
    std::lock_guard lock(lockObject);
    isDataCleared = false;
    if (bytes.size() < channelStorage.size())
        throw std::length_error("a destination shorter than the channel's block");
    std::memcpy(bytes.data(), channelStorage.constData(), size_t(channelStorage.size()));
    ++getRevision;
    isDataCleared = true;
    if (notify)
        OnChannelIsCleared.raise(channelNumber);
}

void DataChannel::StartStreamChannel()
{
    inUse = true;
    setRevision = 0;
    getRevision = 0;
    // Nothing has been taken yet, but "cleared" tells the reader that the channel is free for a
    // first block.
    OnChannelIsCleared.raise(channelNumber);
}

void DataChannel::StopStreamChannel()
{
    inUse = false;
    setRevision = 0;
    getRevision = 0;
    OnChannelIsStopped.raise(channelNumber);
}

void DataChannel::CloseStreamChannel() { OnChannelIsClosed.raise(channelNumber); }

// Raises the event alone, for a caller that copied with notify false and wants to announce it
// later; flags and revisions stay as they are.
void DataChannel::NotifyFilled() { OnChannelIsFilled.raise(channelNumber); }

void DataChannel::NotifyCleared() { OnChannelIsCleared.raise(channelNumber); }

} // namespace Corvane::Controller
