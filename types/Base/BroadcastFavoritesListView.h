#pragma once

#include "types/Base/BroadcastListPage.h"

namespace Corvane::Types::Base {

// The favourites list page.
class BroadcastFavoritesListView : public BroadcastListPage<BroadcastFavoritesListView> {
public:
    static const Json::Contract<BroadcastFavoritesListView>& contract();
};

} // namespace Corvane::Types::Base
