/*
 * Gives the pinned tile a contract under its own name; its members come from BroadcastLabelItem by
 * way of extends.
 */
#include "types/Base/BroadcastPinnedItem.h"

namespace Corvane::Types::Base {

const Json::Contract<BroadcastPinnedItem>& BroadcastPinnedItem::contract()
{
    using T = BroadcastPinnedItem;
    using C = Json::Contract<T>;
    static const C contract = C("BroadcastPinnedItem", "Corvane.Types.Base").extends<BroadcastLabelItem>();
    return contract;
}

} // namespace Corvane::Types::Base
