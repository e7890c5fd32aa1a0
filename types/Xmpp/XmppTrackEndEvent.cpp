/*
 * Completes the shared song event fields with the end position. The base lists this record as a
 * kind, so a hint with its name builds it there.
 */
#include "types/Xmpp/XmppTrackEndEvent.h"

namespace Corvane::Types::Xmpp {

const Json::Contract<XmppTrackEndEvent>& XmppTrackEndEvent::contract()
{
    using T = XmppTrackEndEvent;
    using C = Json::Contract<T>;
    static const C contract = C("XmppTrackEndEvent", "Corvane.Types.Xmpp")
                                  .extends<XmppEndBeginBase>()
                                  .members({
                                      C::nested<XmppPosition>("positionEnd", &T::positionEnd),
                                  });
    return contract;
}

} // namespace Corvane::Types::Xmpp
