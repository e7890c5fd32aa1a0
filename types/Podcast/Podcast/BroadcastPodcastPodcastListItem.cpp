/*
 * Maps a podcast list entry as a base item with two flags and two nested records, the podcast and
 * its latest episode.
 */
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"

namespace Corvane::Types::Podcast::Podcast {

const Json::Contract<BroadcastPodcastPodcastListItem>& BroadcastPodcastPodcastListItem::contract()
{
    using T = BroadcastPodcastPodcastListItem;
    using C = Json::Contract<T>;
    // podcast and latestEpisode are independent entries, and both pointers start null in a new
    // item. Readers therefore need IsPodcastExist and IsLatestEpisodeExist separately: a podcast
    // can be there without an episode.
    static const C contract = C("BroadcastPodcastPodcastListItem", "Corvane.Types.Podcast.Podcast")
                                  .extends<Types::Base::BroadcastBaseItem>()
                                  .members({
                                      C::boolean("isDragSource", &T::isDragSource),
                                      C::int32("isSubscribed", &T::isSubscribed),
                                      C::nested<Types::Podcast::Episode::BroadcastPodcastEpisode>("latestEpisode",
                                                                                                  &T::latestEpisode),
                                      C::nested<BroadcastPodcastPodcast>("podcast", &T::podcast),
                                  });
    return contract;
}

} // namespace Corvane::Types::Podcast::Podcast
