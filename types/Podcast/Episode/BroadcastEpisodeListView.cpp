#include "types/Podcast/Episode/BroadcastEpisodeListView.h"

namespace Corvane::Types::Podcast::Episode {

const Json::Contract<BroadcastEpisodeListView>& BroadcastEpisodeListView::contract()
{
    using T = BroadcastEpisodeListView;
    using C = Json::Contract<T>;
    static const C contract = C("BroadcastEpisodeListView", "Corvane.Types.Podcast.Episode")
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

} // namespace Corvane::Types::Podcast::Episode
