/*
 * Declares a page record whose payload hangs on a pointer that starts null, so IsDataPresent has
 * to be asked before data is followed.
 */
#pragma once

#include "types/Base/BroadcastSingleView.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastViewData.h"

#include <memory>

namespace Corvane::Types::Podcast::Podcast {

// The podcast page.
class BroadcastPodcastSinglePodcastView : public Types::Base::BroadcastSingleView {
public:
    static const Json::Contract<BroadcastPodcastSinglePodcastView>& contract();

    bool IsDataPresent() const { return data != nullptr; }

    // Copies of this pointer share one payload.
    std::shared_ptr<BroadcastPodcastSinglePodcastViewData> data;
};

} // namespace Corvane::Types::Podcast::Podcast
