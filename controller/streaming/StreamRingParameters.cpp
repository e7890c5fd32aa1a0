/*
 * Computes the ring and continuous-file sizes once at construction, treating negative block sizes
 * and rates as 0.
 */
#include "controller/streaming/StreamRingParameters.h"

#include <algorithm>
#include <limits>

namespace Corvane::Controller::Streaming {

namespace {

// The sizes are 32-bit values; a product beyond that range is held at its end, not wrapped.
qint32 clampedProduct(qint64 a, qint64 b)
{
    const qint64 product = a * b;
    return qint32(std::clamp<qint64>(product, 0, std::numeric_limits<qint32>::max()));
}

} // namespace

// Only whole blocks count: 30 minutes at 16000 bytes per second are 28800000 bytes, which with
// 8192-byte blocks gives 3515 blocks and a ring of 28794880 bytes. Later members use earlier ones,
// so their declaration order matters.
StreamRingParameters::StreamRingParameters(qint32 ringLengthInMinutes, qint32 metaInt, qint32 byteRate,
                                           qint32 continueRecordingSeconds)
    : metaInt(std::max(0, metaInt)), maxLengthForContinueRecordingInSeconds(continueRecordingSeconds),
      maxLengthForContinueRecordingInBytes(clampedProduct(continueRecordingSeconds, std::max(0, byteRate))),
      ringLengthInMetaintCount(
          this->metaInt > 0
              ? clampedProduct(std::max(0, byteRate), qint64(std::max(0, ringLengthInMinutes)) * 60) / this->metaInt
              : 0),
      ringLengthInByteCount(qint64(ringLengthInMetaintCount) * this->metaInt)
{
}

} // namespace Corvane::Controller::Streaming
