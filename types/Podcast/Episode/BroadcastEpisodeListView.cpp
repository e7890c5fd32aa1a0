/*
 * Supplies the episode list page's contract, leaving its members to the shared list page base.
 */
#include "types/Podcast/Episode/BroadcastEpisodeListView.h"

namespace Corvane::Types::Podcast::Episode {

const Json::Contract<BroadcastEpisodeListView>& BroadcastEpisodeListView::contract()
{
    // Only the type name and namespace differ per page class.
    static const Json::Contract<BroadcastEpisodeListView> contract = pageContract("BroadcastEpisodeListView",
                                                                                  "Corvane.Types.Podcast.Episode");
    return contract;
}

} // namespace Corvane::Types::Podcast::Episode
