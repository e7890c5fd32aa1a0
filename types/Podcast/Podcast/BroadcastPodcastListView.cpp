/*
 * Supplies the podcast list page's contract through the helper of the shared page base.
 */
#include "types/Podcast/Podcast/BroadcastPodcastListView.h"

namespace Corvane::Types::Podcast::Podcast {

const Json::Contract<BroadcastPodcastListView>& BroadcastPodcastListView::contract()
{
    // Static, so the reference returned below does not dangle.
    static const Json::Contract<BroadcastPodcastListView> contract = pageContract("BroadcastPodcastListView",
                                                                                  "Corvane.Types.Podcast.Podcast");
    return contract;
}

} // namespace Corvane::Types::Podcast::Podcast
