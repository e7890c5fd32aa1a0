/*
 * Gives the language tile a contract under its own type name, with the label tile as base.
 */
#include "types/Podcast/Podcast/BroadcastPodcastLanguageItem.h"

namespace Corvane::Types::Podcast::Podcast {

const Json::Contract<BroadcastPodcastLanguageItem>& BroadcastPodcastLanguageItem::contract()
{
    using T = BroadcastPodcastLanguageItem;
    using C = Json::Contract<T>;
    // A field added to this class would need a member list here.
    static const C contract =
        C("BroadcastPodcastLanguageItem", "Corvane.Types.Podcast.Podcast").extends<Types::Base::BroadcastLabelItem>();
    return contract;
}

} // namespace Corvane::Types::Podcast::Podcast
