/*
 * Adds favListUID to the JSON members inherited from BroadcastLabelItem. It is stored apart from
 * UID: setUID does not change it, so the two can differ.
 */
#include "types/Base/BroadcastFavListItem.h"

namespace Corvane::Types::Base {

const Json::Contract<BroadcastFavListItem>& BroadcastFavListItem::contract()
{
    using T = BroadcastFavListItem;
    using C = Json::Contract<T>;
    static const C contract = C("BroadcastFavListItem", "Corvane.Types.Base")
                                  .extends<BroadcastLabelItem>()
                                  .members({
                                      C::text("favListUID", &T::favListUID),
                                  });
    return contract;
}

} // namespace Corvane::Types::Base
