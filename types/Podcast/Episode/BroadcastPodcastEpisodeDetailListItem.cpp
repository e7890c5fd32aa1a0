/*
 * Maps an episode list entry as a base item with a nested episode and two values of its own.
 */
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"

namespace Corvane::Types::Podcast::Episode {

const Json::Contract<BroadcastPodcastEpisodeDetailListItem>& BroadcastPodcastEpisodeDetailListItem::contract()
{
    using T = BroadcastPodcastEpisodeDetailListItem;
    using C = Json::Contract<T>;
    // The two flags are of different kinds: isDragSource is a boolean, isSubscribed a 32-bit
    // number. Their entries must keep matching the field types in the header.
    static const C contract = C("BroadcastPodcastEpisodeDetailListItem", "Corvane.Types.Podcast.Episode")
                                  .extends<Types::Base::BroadcastBaseItem>()
                                  .members({
                                      C::nested<BroadcastPodcastEpisode>("episode", &T::episode),
                                      C::boolean("isDragSource", &T::isDragSource),
                                      C::int32("isSubscribed", &T::isSubscribed),
                                  });
    return contract;
}

} // namespace Corvane::Types::Podcast::Episode
