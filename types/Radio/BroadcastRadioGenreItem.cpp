/*
 * Binds the genre tile to JSON, extending the label item's contract with the field behind UID.
 */
#include "types/Radio/BroadcastRadioGenreItem.h"

namespace Corvane::Types::Radio {

const Json::Contract<BroadcastRadioGenreItem>& BroadcastRadioGenreItem::contract()
{
    using T = BroadcastRadioGenreItem;
    using C = Json::Contract<T>;
    // The quoted key is the wire name; renaming the C++ field must leave it as it is.
    static const C contract = C("BroadcastRadioGenreItem", "Corvane.Types.Radio")
                                  .extends<Types::Base::BroadcastLabelItem>()
                                  .members({
                                      C::text("genreUID", &T::genreUID),
                                  });
    return contract;
}

} // namespace Corvane::Types::Radio
