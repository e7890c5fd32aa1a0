/*
 * Builds the JSON contract of a labelled tile from the base item's members, the tile's own members
 * and the tile kinds derived from it. Those kinds need this class complete, so their headers are
 * included here and not in the class's header.
 */
#include "types/Base/BroadcastLabelItem.h"

#include "types/Base/BroadcastFavListItem.h"
#include "types/Base/BroadcastPinnedItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastCategoryItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastLanguageItem.h"
#include "types/Radio/BroadcastRadioArtistItem.h"
#include "types/Radio/BroadcastRadioCountryItem.h"
#include "types/Radio/BroadcastRadioGenreItem.h"

namespace Corvane::Types::Base {

const Json::Contract<BroadcastLabelItem>& BroadcastLabelItem::contract()
{
    using T = BroadcastLabelItem;
    using C = Json::Contract<T>;
    // UID is bound through its virtual getter and setter, and calls through such member pointers
    // dispatch at run time: a tile that overrides both keeps the text in its own member and m_UID
    // stays untouched.
    static const C contract =
        C("BroadcastLabelItem", "Corvane.Types.Base")
            .extends<BroadcastBaseItem>()
            .kinds<BroadcastPinnedItem, BroadcastFavListItem, Types::Radio::BroadcastRadioGenreItem,
                   Types::Radio::BroadcastRadioCountryItem, Types::Radio::BroadcastRadioArtistItem,
                   Types::Podcast::Podcast::BroadcastPodcastCategoryItem,
                   Types::Podcast::Podcast::BroadcastPodcastLanguageItem>()
            .members({
                C::text("UID", &T::UID, &T::setUID),
                C::text("color", &T::color),
                C::int32("count", &T::count),
                C::int32("h", &T::h),
                C::boolean("isDragSource", &T::isDragSource),
                C::text("logo", &T::logo),
                C::text("navigationTargetType", &T::navigationTargetType),
                C::int32("w", &T::w),
            });
    return contract;
}

} // namespace Corvane::Types::Base
