#include "types/Xmpp/XmppRefreshEvent.h"

namespace Corvane::Types::Xmpp {

// Adds one text to the fields of the server event; it is written after all of them, because names
// are sorted only within each level.
const Json::Contract<XmppRefreshEvent>& XmppRefreshEvent::contract()
{
    using T = XmppRefreshEvent;
    using C = Json::Contract<T>;
    static const C contract = C("XmppRefreshEvent", "Corvane.Types.Xmpp")
                                  .extends<XmppBaseEvent>()
                                  .members({
                                      C::text("livingobject", &T::livingobject),
                                  });
    return contract;
}

} // namespace Corvane::Types::Xmpp
