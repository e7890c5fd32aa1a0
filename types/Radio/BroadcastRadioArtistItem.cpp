/*
 * Binds the artist tile to JSON, adding to the label item's contract the field that UID and setUID
 * use as storage.
 */
#include "types/Radio/BroadcastRadioArtistItem.h"

namespace Corvane::Types::Radio {

const Json::Contract<BroadcastRadioArtistItem>& BroadcastRadioArtistItem::contract()
{
    using T = BroadcastRadioArtistItem;
    using C = Json::Contract<T>;
    // Bound straight to the field, so this key does not go through setUID.
    static const C contract = C("BroadcastRadioArtistItem", "Corvane.Types.Radio")
                                  .extends<Types::Base::BroadcastLabelItem>()
                                  .members({
                                      C::text("artistUID", &T::artistUID),
                                  });
    return contract;
}

} // namespace Corvane::Types::Radio
