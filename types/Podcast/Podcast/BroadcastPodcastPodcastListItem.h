#pragma once

#include "types/Base/BroadcastBaseItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"

#include <memory>

namespace Corvane::Types::Podcast::Podcast {

// A podcast entry of a list page, with its latest episode.
class BroadcastPodcastPodcastListItem : public Types::Base::BroadcastBaseItem {
public:
    static const Json::Contract<BroadcastPodcastPodcastListItem>& contract();

    bool IsPodcastExist() const { return podcast != nullptr; }
    bool IsLatestEpisodeExist() const { return latestEpisode != nullptr; }

    bool isDragSource = false;
    // The podcast's subscription flag as the server gives it.
    qint32 isSubscribed = 0;
    std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastEpisode> latestEpisode;
    std::shared_ptr<BroadcastPodcastPodcast> podcast;
};

} // namespace Corvane::Types::Podcast::Podcast
