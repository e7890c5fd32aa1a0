#pragma once

#include "types/Base/BroadcastLabelItem.h"

namespace Corvane::Types::Podcast::Podcast {

// A podcast category tile; exactly a label tile.
class BroadcastPodcastCategoryItem : public Types::Base::BroadcastLabelItem {
public:
    static const Json::Contract<BroadcastPodcastCategoryItem>& contract();
};

} // namespace Corvane::Types::Podcast::Podcast
