/*
 * Defines an episode list page by passing the class itself to the page template, which ties the
 * inherited parts to this type.
 */
#pragma once

#include "types/Base/BroadcastListPage.h"

namespace Corvane::Types::Podcast::Episode {

// An episode list page.
class BroadcastEpisodeListView : public Types::Base::BroadcastListPage<BroadcastEpisodeListView> {
public:
    static const Json::Contract<BroadcastEpisodeListView>& contract();
};

} // namespace Corvane::Types::Podcast::Episode
