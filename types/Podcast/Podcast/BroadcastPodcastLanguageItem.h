#pragma once

#include "types/Base/BroadcastLabelItem.h"

namespace Corvane::Types::Podcast::Podcast {

// A podcast language tile; exactly a label tile.
class BroadcastPodcastLanguageItem : public Types::Base::BroadcastLabelItem {
public:
    static const Json::Contract<BroadcastPodcastLanguageItem>& contract();
};

} // namespace Corvane::Types::Podcast::Podcast
