#include "controller/streaming/StreamBufferWriter.h"

namespace Corvane::Controller::Streaming {

void StreamBufferWriter::StoreBytes(const QByteArray& recordBytes)
{
    std::lock_guard lock(mutex);
    // A deep copy: the caller reuses its block array for the next block.
    recordBuffer.emplace_back(recordBytes.constData(), recordBytes.size());
    isFilled = true;
}

std::optional<QByteArray> StreamBufferWriter::GetBytes()
{
    std::lock_guard lock(mutex);
    if (recordBuffer.empty())
        return std::nullopt;
    bufferArray = std::move(recordBuffer.front());
    recordBuffer.pop_front();
    if (recordBuffer.empty())
        isFilled = false;
    return bufferArray;
}

void StreamBufferWriter::ClearBuffer()
{
    std::lock_guard lock(mutex);
    recordBuffer.clear();
}

} // namespace Corvane::Controller::Streaming
