/*
 * Maps the episode page as a single view whose own content is one nested data object.
 */
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeView.h"

namespace Corvane::Types::Podcast::Episode {

const Json::Contract<BroadcastPodcastSingleEpisodeView>& BroadcastPodcastSingleEpisodeView::contract()
{
    using T = BroadcastPodcastSingleEpisodeView;
    using C = Json::Contract<T>;
    // The nested type brings its own contract with the podcast and episode, so those fields are
    // not repeated at this level.
    static const C contract = C("BroadcastPodcastSingleEpisodeView", "Corvane.Types.Podcast.Episode")
                                  .extends<Types::Base::BroadcastSingleView>()
                                  .members({
                                      C::nested<BroadcastPodcastSingleEpisodeViewData>("data", &T::data),
                                  });
    return contract;
}

} // namespace Corvane::Types::Podcast::Episode
