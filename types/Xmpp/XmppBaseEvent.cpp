/*
 * Binds the members shared by XMPP events to JSON and names the four event types that the base
 * contract knows as its kinds.
 */
#include "types/Xmpp/XmppBaseEvent.h"

#include "types/Xmpp/XmppEndBeginBase.h"
#include "types/Xmpp/XmppRefreshEvent.h"
#include "types/Xmpp/XmppReplaceItemEvent.h"
#include "types/Xmpp/XmppTrackRealignmentEvent.h"

namespace Corvane::Types::Xmpp {

const Json::Contract<XmppBaseEvent>& XmppBaseEvent::contract()
{
    using T = XmppBaseEvent;
    using C = Json::Contract<T>;
    // A new direct event type has to be added to kinds and its header included above. "EventType"
    // is bound as an enumeration, apart from the plain number "TYPE".
    static const C contract =
        C("XmppBaseEvent", "Corvane.Types.Xmpp")
            .kinds<XmppEndBeginBase, XmppTrackRealignmentEvent, XmppReplaceItemEvent, XmppRefreshEvent>()
            .members({
                C::enumeration("EventType", &T::EventType),
                C::int32("TYPE", &T::TYPE),
                C::text("functionality", &T::functionality),
                C::text("resource", &T::resource),
                C::int32("revision", &T::revision),
            });
    return contract;
}

} // namespace Corvane::Types::Xmpp
