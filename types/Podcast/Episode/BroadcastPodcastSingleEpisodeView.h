/*
 * Wraps the page's data in a pointer that may be null, with a test for that case.
 */
#pragma once

#include "types/Base/BroadcastSingleView.h"
#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"

#include <memory>

namespace Corvane::Types::Podcast::Episode {

// The episode page.
class BroadcastPodcastSingleEpisodeView : public Types::Base::BroadcastSingleView {
public:
    static const Json::Contract<BroadcastPodcastSingleEpisodeView>& contract();

    // Tells only that the object exists; its podcast and episode can still be null.
    bool IsDataPresent() const { return data != nullptr; }

    std::shared_ptr<BroadcastPodcastSingleEpisodeViewData> data;
};

} // namespace Corvane::Types::Podcast::Episode
