/*
 * Puts the begin position after two inherited levels: the server event's fields, then those shared
 * with the end event.
 */
#include "types/Xmpp/XmppTrackBeginEvent.h"

namespace Corvane::Types::Xmpp {

const Json::Contract<XmppTrackBeginEvent>& XmppTrackBeginEvent::contract()
{
    using T = XmppTrackBeginEvent;
    using C = Json::Contract<T>;
    // Without "positionBegin" in the text, the pointer stays null.
    static const C contract = C("XmppTrackBeginEvent", "Corvane.Types.Xmpp")
                                  .extends<XmppEndBeginBase>()
                                  .members({
                                      C::nested<XmppPosition>("positionBegin", &T::positionBegin),
                                  });
    return contract;
}

} // namespace Corvane::Types::Xmpp
