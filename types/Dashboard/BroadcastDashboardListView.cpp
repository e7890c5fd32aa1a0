/*
 * Builds the JSON contract of the dashboard page: the list page's contract extended by the page's
 * groups.
 */
#include "types/Dashboard/BroadcastDashboardListView.h"

namespace Corvane::Types::Dashboard {

const Json::Contract<BroadcastDashboardListView>& BroadcastDashboardListView::contract()
{
    using T = BroadcastDashboardListView;
    using C = Json::Contract<T>;
    // Only groups is listed here, since the inherited members come from the base contract.
    static const C contract = C("BroadcastDashboardListView", "Corvane.Types.Dashboard")
                                  .extends<Types::Base::BroadcastListView>()
                                  .members({
                                      C::list<Types::Base::BroadcastGroup>("groups", &T::groups),
                                  });
    return contract;
}

} // namespace Corvane::Types::Dashboard
