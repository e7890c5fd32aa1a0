/*
 * Maps the podcast page's payload to JSON, adding a subscription number and two nested records to
 * what the base payload's contract already covers.
 */
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastViewData.h"

namespace Corvane::Types::Podcast::Podcast {

const Json::Contract<BroadcastPodcastSinglePodcastViewData>& BroadcastPodcastSinglePodcastViewData::contract()
{
    using T = BroadcastPodcastSinglePodcastViewData;
    using C = Json::Contract<T>;
    // Keep the Types:: in front of Podcast::Episode: inside this namespace a bare Podcast is
    // looked up from the inside out and finds Podcast::Podcast first, which is not where Episode
    // lives.
    static const C contract = C("BroadcastPodcastSinglePodcastViewData", "Corvane.Types.Podcast.Podcast")
                                  .extends<Types::Base::BroadcastSingleViewData>()
                                  .members({
                                      C::int32("isSubscribed", &T::isSubscribed),
                                      C::nested<Types::Podcast::Episode::BroadcastPodcastEpisode>("latestEpisode",
                                                                                                  &T::latestEpisode),
                                      C::nested<BroadcastPodcastPodcast>("podcast", &T::podcast),
                                  });
    return contract;
}

} // namespace Corvane::Types::Podcast::Podcast
