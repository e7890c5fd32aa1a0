/*
 * Extends the base list item with an episode that may be absent and two flags that start cleared.
 */
#pragma once

#include "types/Base/BroadcastBaseItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"

#include <memory>

namespace Corvane::Types::Podcast::Episode {

// One entry of an episode list.
class BroadcastPodcastEpisodeDetailListItem : public Types::Base::BroadcastBaseItem {
public:
    static const Json::Contract<BroadcastPodcastEpisodeDetailListItem>& contract();

    bool isDragSource = false;
    qint32 isSubscribed = 0;
    // Null on a fresh entry, so test it before reading the episode.
    std::shared_ptr<BroadcastPodcastEpisode> episode;
};

} // namespace Corvane::Types::Podcast::Episode
