/*
 * Gives the category tile a contract under its own type name, with the label tile as base.
 */
#include "types/Podcast/Podcast/BroadcastPodcastCategoryItem.h"

namespace Corvane::Types::Podcast::Podcast {

const Json::Contract<BroadcastPodcastCategoryItem>& BroadcastPodcastCategoryItem::contract()
{
    using T = BroadcastPodcastCategoryItem;
    using C = Json::Contract<T>;
    // No members call is needed, since the class adds no fields.
    static const C contract =
        C("BroadcastPodcastCategoryItem", "Corvane.Types.Podcast.Podcast").extends<Types::Base::BroadcastLabelItem>();
    return contract;
}

} // namespace Corvane::Types::Podcast::Podcast
