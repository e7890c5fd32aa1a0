/*
 * Turns the search window's seconds into bytes for one byte rate.
 */
#include "controller/streaming/StreamSilenceParameters.h"

namespace Corvane::Controller::Streaming {

// Casts drop fractions: at 16001 bytes per second, 0.75 seconds give 12000 bytes.
StreamSilenceParameters::StreamSilenceParameters(qint32 byteRate)
    : silenceLengthInBytes(qint32(byteRate * silenceLengthInSeconds)),
      searchWindowLeftInBytes(qint32(byteRate * searchWindowLeftInSeconds)),
      searchWindowRightInBytes(qint32(byteRate * searchWindowRightInSeconds)),
      totalSearchWindowInBytes(searchWindowLeftInBytes + searchWindowRightInBytes)
{
}

} // namespace Corvane::Controller::Streaming
