#include "types/Radio/BroadcastRadioListView.h"

namespace Corvane::Types::Radio {

const Json::Contract<BroadcastRadioListView>& BroadcastRadioListView::contract()
{
    using T = BroadcastRadioListView;
    using C = Json::Contract<T>;
    static const C contract = C("BroadcastRadioListView", "Corvane.Types.Radio")
        .extends<Types::Base::BroadcastListView>()
        .members({
            C::text("activeFavList", &T::activeFavList),
            C::int32("allStationsCount", &T::allStationsCount),
            C::list<Types::Base::BroadcastBreadcrumb>("breadcrumbs", &T::breadcrumbs),
            C::int32("filteredStationsCount", &T::filteredStationsCount),
            C::list<Types::Base::BroadcastGroup>("groups", &T::groups),
            C::boolean("isDeleteFavListEnabled", &T::isDeleteFavListEnabled),
            C::text("massrippingNavigationURL", &T::massrippingNavigationURL),
            C::text("massrippingTitle", &T::massrippingTitle),
            C::text("query", &T::query),
            C::text("recordingStationsNavigationURL", &T::recordingStationsNavigationURL),
            C::boolean("suitableForMassripping", &T::suitableForMassripping),
        });
    return contract;
}

} // namespace Corvane::Types::Radio
