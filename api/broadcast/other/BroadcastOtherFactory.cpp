/*
 * Builds the favourites list view by borrowing the start page's tile reader. It holds no type
 * table of its own, so a tile kind added to ParseTiles appears here as well.
 */
#include "api/broadcast/other/BroadcastOtherFactory.h"

#include "api/broadcast/dashboard/BroadcastDashboardFactory.h"
#include "types/Base/BroadcastFavoritesListView.h"

namespace Corvane::Api::Broadcast::Other {

BroadcastAnswerScheme::Items BroadcastOtherFactory::ParseBroadcastData(const BroadcastAnswerText& answer,
                                                                       const BroadcastTypesDictionary& typesDictionary,
                                                                       const QString& corvaneServer) const
{
    // RADIO is the group handed to the shared reader. With false, a pinned tile whose logo carries
    // the missing-icon marker is treated like any other and its logo goes through SetIconSource.
    return Dashboard::BroadcastDashboardFactory::ParseTiles(answer, typesDictionary, corvaneServer,
                                                            Common::BroadcastType::RADIO, false);
}

std::shared_ptr<Types::Base::BroadcastAnswer>
BroadcastOtherFactory::GetBroadcastOtherAnswer(const BroadcastAnswerText& answer, const QString& corvaneServer,
                                               const BroadcastTypesDictionary& typesDictionary) const
{
    auto result = std::make_shared<Types::Base::BroadcastAnswer>();
    // The list view class is the only other difference from the start page's answer, which is
    // built in the same two steps.
    result->BroadcastListViewAnswer = BroadcastAnswerScheme::BuildListView<Types::Base::BroadcastFavoritesListView>(
        answer, ParseBroadcastData(answer, typesDictionary, corvaneServer));
    return result;
}

} // namespace Corvane::Api::Broadcast::Other
