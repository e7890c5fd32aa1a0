#pragma once

#include <QString>

namespace Corvane::Controller::Stream {

// Why a stream could not be started or stopped delivering; the owner turns it into its error
// state and shows it.
enum class StreamFailure {
    None,
    NoMirrors,
    ConnectFailed, // bad address, refused or timed-out connect
    NoAnswerHeader, // no complete header within its time and size
    BadStatus,
    RedirectWithoutLocation,
    MetaintMissing,
    MetaintInvalid, // not a number, or outside 64 bytes to 1 MiB
    Terminated,
    StreamEnded,
    StreamReset,
    StreamSilent, // no byte within the read time-out
    SessionSwitchFailed, // the connection could not be announced under the new session
    StreamFailed,
};

QString streamFailureText(StreamFailure failure);

} // namespace Corvane::Controller::Stream
