/*
 * Builds the favourites page's contract through pageContract, which supplies the parent and the
 * shared page members; this page adds none of its own.
 */
#include "types/Base/BroadcastFavoritesListView.h"

namespace Corvane::Types::Base {

const Json::Contract<BroadcastFavoritesListView>& BroadcastFavoritesListView::contract()
{
    static const Json::Contract<BroadcastFavoritesListView> contract = pageContract("BroadcastFavoritesListView",
                                                                                    "Corvane.Types.Base");
    return contract;
}

} // namespace Corvane::Types::Base
