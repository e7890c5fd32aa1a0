/*
 * Declares the payload that the podcast page holds under "data"; a new one has neither a podcast
 * nor an episode.
 */
#pragma once

#include "types/Base/BroadcastSingleViewData.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"

#include <memory>

namespace Corvane::Types::Podcast::Podcast {

// The podcast page's data.
class BroadcastPodcastSinglePodcastViewData : public Types::Base::BroadcastSingleViewData {
public:
    static const Json::Contract<BroadcastPodcastSinglePodcastViewData>& contract();

    // A number on the wire, not a boolean, hence int32 in the contract.
    qint32 isSubscribed = 0;
    std::shared_ptr<BroadcastPodcastPodcast> podcast;
    // Null until set or read, independently of podcast, so test the two separately.
    std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastEpisode> latestEpisode;
};

} // namespace Corvane::Types::Podcast::Podcast
