/*
 * Maps the tags nested in song begin, end and realignment events to JSON. There is no base, so all
 * members form one sorted level.
 */
#include "types/Xmpp/XmppTrackTags.h"

namespace Corvane::Types::Xmpp {

const Json::Contract<XmppTrackTags>& XmppTrackTags::contract()
{
    using T = XmppTrackTags;
    using C = Json::Contract<T>;
    // Ordinal order gives TYPE, album, albumArtist, albumArtistUID, albumUID: a name precedes
    // longer ones that start with it, and A comes before U. Text in this order finds each member
    // at the first comparison; another order still reads, with more comparisons.
    static const C contract = C("XmppTrackTags", "Corvane.Types.Xmpp")
                                  .members({
                                      C::int32("TYPE", &T::TYPE),
                                      C::text("album", &T::album),
                                      C::text("albumArtist", &T::albumArtist),
                                      C::text("albumArtistUID", &T::albumArtistUID),
                                      C::text("albumUID", &T::albumUID),
                                      C::text("artist", &T::artist),
                                      C::text("artistUID", &T::artistUID),
                                      C::text("coverURL", &T::coverURL),
                                      C::int32("duration", &T::duration),
                                      C::text("title", &T::title),
                                      C::int32("trackNr", &T::trackNr),
                                      C::text("trackUID", &T::trackUID),
                                      C::int32("year", &T::year),
                                  });
    return contract;
}

} // namespace Corvane::Types::Xmpp
