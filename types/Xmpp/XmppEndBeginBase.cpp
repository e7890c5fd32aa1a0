/*
 * Ties the fields that song begin and song end events share into one member table, written after
 * the server event's own fields and before the position each derived event adds. A "__type" hint
 * tells a reader which of the two kinds to build.
 */
#include "types/Xmpp/XmppEndBeginBase.h"

#include "types/Xmpp/XmppTrackBeginEvent.h"
#include "types/Xmpp/XmppTrackEndEvent.h"

namespace Corvane::Types::Xmpp {

const Json::Contract<XmppEndBeginBase>& XmppEndBeginBase::contract()
{
    using T = XmppEndBeginBase;
    using C = Json::Contract<T>;
    // kinds() only stores functions that look up the derived contracts later. Calling those
    // contracts here would re-enter this static while it is being built, since both extend it.
    static const C contract = C("XmppEndBeginBase", "Corvane.Types.Xmpp")
                                  .extends<XmppBaseEvent>()
                                  .kinds<XmppTrackBeginEvent, XmppTrackEndEvent>()
                                  .members({
                                      C::text("command", &T::command),
                                      C::int32("fingerprintCutting", &T::fingerprintCutting),
                                      C::int32("silenceDetection", &T::silenceDetection),
                                      C::text("songID", &T::songID),
                                      C::text("status", &T::status),
                                      C::text("streamUID", &T::streamUID),
                                      C::text("tagstring", &T::tagstring),
                                      C::text("trackOccurrenceUID", &T::trackOccurrenceUID),
                                      C::nested<XmppTrackTags>("trackTags", &T::trackTags),
                                  });
    return contract;
}

} // namespace Corvane::Types::Xmpp
