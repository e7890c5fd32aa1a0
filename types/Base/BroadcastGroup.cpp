/*
 * Maps a page group to JSON. The names are string literals that match the fields in spelling and
 * case, so renaming a field does not by itself change the JSON name.
 */
#include "types/Base/BroadcastGroup.h"

namespace Corvane::Types::Base {

const Json::Contract<BroadcastGroup>& BroadcastGroup::contract()
{
    using T = BroadcastGroup;
    using C = Json::Contract<T>;
    static const C contract = C("BroadcastGroup", "Corvane.Types.Base")
                                  .members({
                                      C::text("TYPE", &T::TYPE),
                                      C::int32("itemID", &T::itemID),
                                      C::text("name", &T::name),
                                      C::text("navigationURL", &T::navigationURL),
                                  });
    return contract;
}

} // namespace Corvane::Types::Base
