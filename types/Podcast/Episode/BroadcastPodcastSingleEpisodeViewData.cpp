/*
 * Maps the data of the episode page: the episode, its podcast and the subscription number, added
 * to the base view data.
 */
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"

namespace Corvane::Types::Podcast::Episode {

const Json::Contract<BroadcastPodcastSingleEpisodeViewData>& BroadcastPodcastSingleEpisodeViewData::contract()
{
    using T = BroadcastPodcastSingleEpisodeViewData;
    using C = Json::Contract<T>;
    // Podcast appears twice in the qualified name because an inner namespace repeats the outer
    // one. Both nested parts are held by pointer and are separate entries, matching the separate
    // presence tests in the header.
    static const C contract = C("BroadcastPodcastSingleEpisodeViewData", "Corvane.Types.Podcast.Episode")
                                  .extends<Types::Base::BroadcastSingleViewData>()
                                  .members({
                                      C::nested<BroadcastPodcastEpisode>("episode", &T::episode),
                                      C::int32("isSubscribed", &T::isSubscribed),
                                      C::nested<Types::Podcast::Podcast::BroadcastPodcastPodcast>("podcast",
                                                                                                  &T::podcast),
                                  });
    return contract;
}

} // namespace Corvane::Types::Podcast::Episode
