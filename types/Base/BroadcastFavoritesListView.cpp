#include "types/Base/BroadcastFavoritesListView.h"

namespace Corvane::Types::Base {

const Json::Contract<BroadcastFavoritesListView>& BroadcastFavoritesListView::contract()
{
    using T = BroadcastFavoritesListView;
    using C = Json::Contract<T>;
    static const C contract = C("BroadcastFavoritesListView", "Corvane.Types.Base")
        .extends<BroadcastListView>()
        .members({
            C::text("activeFavList", &T::activeFavList),
            C::int32("allStationsCount", &T::allStationsCount),
            C::list<BroadcastBreadcrumb>("breadcrumbs", &T::breadcrumbs),
            C::int32("filteredStationsCount", &T::filteredStationsCount),
            C::list<BroadcastGroup>("groups", &T::groups),
            C::boolean("isDeleteFavListEnabled", &T::isDeleteFavListEnabled),
            C::text("massrippingNavigationURL", &T::massrippingNavigationURL),
            C::text("massrippingTitle", &T::massrippingTitle),
            C::text("query", &T::query),
            C::text("recordingStationsNavigationURL", &T::recordingStationsNavigationURL),
            C::boolean("suitableForMassripping", &T::suitableForMassripping),
        });
    return contract;
}

} // namespace Corvane::Types::Base
