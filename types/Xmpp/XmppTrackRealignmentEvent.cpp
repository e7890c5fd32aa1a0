/*
 * Maps a corrected song cut to JSON, with both boundaries in one record. It extends the server
 * event directly, so fields it has in common with the begin and end events are listed again here,
 * and it cannot stand where XmppEndBeginBase is declared.
 */
#include "types/Xmpp/XmppTrackRealignmentEvent.h"

namespace Corvane::Types::Xmpp {

const Json::Contract<XmppTrackRealignmentEvent>& XmppTrackRealignmentEvent::contract()
{
    using T = XmppTrackRealignmentEvent;
    using C = Json::Contract<T>;
    // A member left out of the text keeps its field's initial value: keep stays 0, maybeIncomplete
    // false, and both positions and the tags null.
    static const C contract = C("XmppTrackRealignmentEvent", "Corvane.Types.Xmpp")
                                  .extends<XmppBaseEvent>()
                                  .members({
                                      C::text("command", &T::command),
                                      C::text("cutQuality", &T::cutQuality),
                                      C::text("fingerprintQuality", &T::fingerprintQuality),
                                      C::int32("keep", &T::keep),
                                      C::boolean("maybeIncomplete", &T::maybeIncomplete),
                                      C::nested<XmppPosition>("positionBegin", &T::positionBegin),
                                      C::nested<XmppPosition>("positionEnd", &T::positionEnd),
                                      C::text("silenceQuality", &T::silenceQuality),
                                      C::text("songID", &T::songID),
                                      C::text("streamUID", &T::streamUID),
                                      C::text("trackOccurrenceUID", &T::trackOccurrenceUID),
                                      C::nested<XmppTrackTags>("trackTags", &T::trackTags),
                                  });
    return contract;
}

} // namespace Corvane::Types::Xmpp
