#pragma once

#include <QByteArray>

#include <atomic>
#include <deque>
#include <mutex>
#include <optional>

namespace Corvane::Controller::Streaming {

// First-in-first-out queue of audio blocks kept while the song cutter is busy.
//
// Threading: any thread.
class StreamBufferWriter {
public:
    StreamBufferWriter() = default;

    // Queues a copy of the block.
    void StoreBytes(const QByteArray& recordBytes);
    // The oldest block, or nothing when the queue was empty.
    std::optional<QByteArray> GetBytes();
    // Empties the queue; IsFilled stays as it was.
    void ClearBuffer();
    bool IsFilled() const { return isFilled; }

private:
    std::mutex mutex;
    std::deque<QByteArray> recordBuffer;
    std::atomic<bool> isFilled{false};
    QByteArray bufferArray;
};

} // namespace Corvane::Controller::Streaming
