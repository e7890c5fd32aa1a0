#pragma once

#include "types/Base/BroadcastListPage.h"

namespace Corvane::Types::Podcast::Podcast {

// A podcast browse list page.
class BroadcastPodcastListView : public Types::Base::BroadcastListPage<BroadcastPodcastListView> {
public:
    static const Json::Contract<BroadcastPodcastListView>& contract();
};

} // namespace Corvane::Types::Podcast::Podcast
