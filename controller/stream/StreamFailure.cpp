/*
 * Maps each stream failure value to a short fixed English phrase for display or logs; it keeps no
 * state, so it can be called from any thread.
 */
#include "controller/stream/StreamFailure.h"

namespace Corvane::Controller::Stream {

QString streamFailureText(StreamFailure failure)
{
    // The switch has no default label, so a compiler that checks enum switches can warn when a new
    // enumerator gets no text here.
    switch (failure) {
    case StreamFailure::None: return QStringLiteral("no failure");
    case StreamFailure::NoMirrors: return QStringLiteral("the server listed no mirror");
    case StreamFailure::ConnectFailed: return QStringLiteral("no connection to the mirror");
    case StreamFailure::NoAnswerHeader: return QStringLiteral("no complete answer header");
    case StreamFailure::BadStatus: return QStringLiteral("the mirror answered with an unusable status");
    case StreamFailure::RedirectWithoutLocation: return QStringLiteral("a redirect without a location");
    case StreamFailure::MetaintMissing: return QStringLiteral("the answer has no metadata interval");
    case StreamFailure::MetaintInvalid:
        return QStringLiteral("the answer's metadata interval is unreadable or out of range");
    case StreamFailure::Terminated: return QStringLiteral("stopped while connecting");
    case StreamFailure::StreamEnded: return QStringLiteral("the stream ended");
    case StreamFailure::StreamReset: return QStringLiteral("the connection was reset");
    case StreamFailure::StreamSilent: return QStringLiteral("the stream stopped sending");
    case StreamFailure::SessionSwitchFailed:
        return QStringLiteral("the stream could not be announced under the new session");
    // Leaves the switch to share the general text below, which also covers a value that matches no
    // enumerator, so the function returns a non-empty text for every input.
    case StreamFailure::StreamFailed: break;
    }
    return QStringLiteral("the stream failed");
}

} // namespace Corvane::Controller::Stream
