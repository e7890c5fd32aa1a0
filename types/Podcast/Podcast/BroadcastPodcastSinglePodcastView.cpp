/*
 * Binds the podcast page record to JSON. The single-view base's contract covers the inherited
 * members, and this class adds its payload under "data".
 */
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"

namespace Corvane::Types::Podcast::Podcast {

const Json::Contract<BroadcastPodcastSinglePodcastView>& BroadcastPodcastSinglePodcastView::contract()
{
    using T = BroadcastPodcastSinglePodcastView;
    using C = Json::Contract<T>;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const C contract = C("BroadcastPodcastSinglePodcastView", "Corvane.Types.Podcast.Podcast")
                                  .extends<Types::Base::BroadcastSingleView>()
                                  .members({
                                      C::nested<BroadcastPodcastSinglePodcastViewData>("data", &T::data),
                                  });
    return contract;
}

} // namespace Corvane::Types::Podcast::Podcast
