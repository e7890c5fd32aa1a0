/*
 * Maps new station list contents to JSON, after the server event's fields.
 */
#include "types/Xmpp/XmppReplaceItemEvent.h"

namespace Corvane::Types::Xmpp {

const Json::Contract<XmppReplaceItemEvent>& XmppReplaceItemEvent::contract()
{
    using T = XmppReplaceItemEvent;
    using C = Json::Contract<T>;
    // A message without "data" leaves the optional empty, while "data": [] gives a list with no
    // items.
    static const C contract = C("XmppReplaceItemEvent", "Corvane.Types.Xmpp")
                                  .extends<XmppBaseEvent>()
                                  .members({
                                      C::list<Types::Radio::BroadcastRadioListItem>("data", &T::data),
                                      C::text("livingobject", &T::livingobject),
                                  });
    return contract;
}

} // namespace Corvane::Types::Xmpp
