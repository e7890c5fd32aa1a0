/*
 * Keeps the two parts of the episode page apart, so one can be present without the other.
 */
#pragma once

#include "types/Base/BroadcastSingleViewData.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcast.h"

#include <memory>

namespace Corvane::Types::Podcast::Episode {

// The episode page's data.
class BroadcastPodcastSingleEpisodeViewData : public Types::Base::BroadcastSingleViewData {
public:
    static const Json::Contract<BroadcastPodcastSingleEpisodeViewData>& contract();

    // Check this before using podcast; IsEpisodePartPresent says nothing about it.
    bool IsPodcastPartPresent() const { return podcast != nullptr; }
    bool IsEpisodePartPresent() const { return episode != nullptr; }

    qint32 isSubscribed = 0;
    // Starts null, as does episode, so a fresh object reports both parts as absent.
    std::shared_ptr<Types::Podcast::Podcast::BroadcastPodcastPodcast> podcast;
    std::shared_ptr<BroadcastPodcastEpisode> episode;
};

} // namespace Corvane::Types::Podcast::Episode
