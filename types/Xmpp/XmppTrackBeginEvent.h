/*
 * Adds where the song starts to the fields shared with the end event.
 */
#pragma once

#include "types/Xmpp/XmppEndBeginBase.h"
#include "types/Xmpp/XmppPosition.h"

#include <memory>

namespace Corvane::Types::Xmpp {

// A song begins.
class XmppTrackBeginEvent : public XmppEndBeginBase {
public:
    static const Json::Contract<XmppTrackBeginEvent>& contract();

    // Null on a fresh event.
    std::shared_ptr<XmppPosition> positionBegin;
};

} // namespace Corvane::Types::Xmpp
