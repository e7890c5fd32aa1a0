#pragma once

#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::Xmpp {

// Where a song boundary lies in a stream, as a track event reports it.
class XmppPosition {
public:
    static const Json::Contract<XmppPosition>& contract();

    qint32 TYPE = 0;
    // 64-bit: a 32-bit count would stop every track event from reading once a stream
    // passes 2^31 bytes.
    qint64 bytecount = 0;
    qint64 bytecountLocal = 0;
    QString characteristicSequence;
    qint32 sequenceOffset = 0;
};

} // namespace Corvane::Types::Xmpp
