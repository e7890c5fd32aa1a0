#pragma once

#include "types/Xmpp/XmppTrackBeginEvent.h"
#include "types/Xmpp/XmppTrackEndEvent.h"

#include <memory>

namespace Corvane::Types::Xmpp {

// The end event of one song and the begin event of the next, which share a revision; either
// may still be missing.
class XmppBeginEndEventsPool {
public:
    std::shared_ptr<XmppTrackBeginEvent> beginEvent;
    std::shared_ptr<XmppTrackEndEvent> endEvent;
};

} // namespace Corvane::Types::Xmpp
