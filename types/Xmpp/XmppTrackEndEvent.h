/*
 * Adds where the song stops to the fields shared with the begin event.
 */
#pragma once

#include "types/Xmpp/XmppEndBeginBase.h"
#include "types/Xmpp/XmppPosition.h"

#include <memory>

namespace Corvane::Types::Xmpp {

// A song ends.
class XmppTrackEndEvent : public XmppEndBeginBase {
public:
    static const Json::Contract<XmppTrackEndEvent>& contract();

    // Null on a fresh event.
    std::shared_ptr<XmppPosition> positionEnd;
};

} // namespace Corvane::Types::Xmpp
