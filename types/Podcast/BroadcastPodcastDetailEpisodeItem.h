#pragma once

#include "types/Base/BroadcastBaseItem.h"
#include "types/Podcast/BroadcastPodcastDownloadProgress.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisode.h"

#include <memory>

namespace Corvane::Types::Podcast {

// An episode entry with the progress of its download.
class BroadcastPodcastDetailEpisodeItem : public Types::Base::BroadcastBaseItem {
public:
    std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastEpisode> episode;
    std::shared_ptr<BroadcastPodcastDownloadProgress> percent;
};

} // namespace Corvane::Types::Podcast
