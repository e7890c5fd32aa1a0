/*
 * Numbers the stages that connectors, readers, recorders, an XMPP worker and an RPC part pass
 * through. The numbers are local to each enum: 2 is TERMINATED for a connector or reader but
 * STARTED for the others, so values must not be cast across.
 */
#pragma once

#include <QtGlobal>

// Inner states of the stream components; never serialized.
namespace Corvane::Common {

enum class ConnectorState : qint32 {
    NONE = 0,
    CONNECTING = 1,
    TERMINATED = 2,
    CONNECTED = 3,
    NOTCONNECTED = 4,
    DISCONNECTING = 5,
    DISCONNECTED = 6,
};

enum class ReaderState : qint32 {
    NONE = 0,
    STARTING = 1,
    TERMINATED = 2,
    STARTED = 3,
    NOTSTARTED = 4,
    STOPPING = 5,
    STOPPED = 6,
};

enum class RecorderState : qint32 {
    NONE = 0,
    STARTING = 1,
    STARTED = 2,
    STOPPING = 3,
    STOPPED = 4,
};

enum class RingRecorderState : qint32 {
    NONE = 0,
    STARTING = 1,
    STARTED = 2,
    STOPPING = 3,
    STOPPED = 4,
};

enum class XmppWorkerState : qint32 {
    NONE = 0,
    STARTING = 1,
    STARTED = 2,
    STOPPING = 3,
    STOPPED = 4,
};

// Zero means STOPPED here, as there is no NONE.
enum class RPCStates : qint32 {
    STOPPED = 0,
    STARTING = 1,
    STARTED = 2,
};

} // namespace Corvane::Common
