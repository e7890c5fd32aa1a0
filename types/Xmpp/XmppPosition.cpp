/*
 * Maps a stream position to JSON on its own, with no base to extend, so TYPE is listed here
 * instead of being inherited.
 */
#include "types/Xmpp/XmppPosition.h"

namespace Corvane::Types::Xmpp {

const Json::Contract<XmppPosition>& XmppPosition::contract()
{
    using C = Json::Contract<XmppPosition>;
    // TYPE is written first, since ordinal order puts capitals before small letters; bytecount
    // precedes the longer name that starts with it.
    static const C contract = C("XmppPosition", "Corvane.Types.Xmpp")
                                  .members({
                                      C::int32("TYPE", &XmppPosition::TYPE),
                                      C::int64("bytecount", &XmppPosition::bytecount),
                                      C::int64("bytecountLocal", &XmppPosition::bytecountLocal),
                                      C::text("characteristicSequence", &XmppPosition::characteristicSequence),
                                      C::int32("sequenceOffset", &XmppPosition::sequenceOffset),
                                  });
    return contract;
}

} // namespace Corvane::Types::Xmpp
