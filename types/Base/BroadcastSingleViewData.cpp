/*
 * Implements the announcing setters of the item record and its JSON contract, which also names the
 * radio station, podcast and episode records as kinds of this base. Both setters store first and
 * raise PropertyChanged afterwards, so a handler that reads the getter sees the new value.
 */
#include "types/Base/BroadcastSingleViewData.h"

#include "types/Podcast/Episode/BroadcastPodcastSingleEpisodeViewData.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastViewData.h"
#include "types/Radio/BroadcastRadioSingleStationEntityData.h"

namespace Corvane::Types::Base {

void BroadcastSingleViewData::setIsFavorite(qint32 value)
{
    isFavorite = value;
    // Raised on each call, even for an unchanged value, and with the getter's name IsFavorite, not
    // the field's isFavorite.
    PropertyChanged.raise(QStringLiteral("IsFavorite"));
}

void BroadcastSingleViewData::setIsPinned(qint32 value)
{
    isPinned = value;
    PropertyChanged.raise(QStringLiteral("IsPinned"));
}

const Json::Contract<BroadcastSingleViewData>& BroadcastSingleViewData::contract()
{
    using T = BroadcastSingleViewData;
    using C = Json::Contract<T>;
    // Each flag is listed twice over one field: IsFavorite is bound to the setter and so raises
    // PropertyChanged, while isFavorite is bound to the field itself, where a write raises
    // nothing.
    static const C contract = C("BroadcastSingleViewData", "Corvane.Types.Base")
                                  .kinds<Types::Radio::BroadcastRadioSingleStationEntityData,
                                         Types::Podcast::Podcast::BroadcastPodcastSinglePodcastViewData,
                                         Types::Podcast::Episode::BroadcastPodcastSingleEpisodeViewData>()
                                  .members({
                                      C::int32("IsFavorite", &T::IsFavorite, &T::setIsFavorite),
                                      C::int32("IsPinned", &T::IsPinned, &T::setIsPinned),
                                      C::text("TYPE", &T::TYPE),
                                      C::int32("isFavorite", &T::isFavorite),
                                      C::int32("isPinned", &T::isPinned),
                                      C::int32("itemID", &T::itemID),
                                      C::text("navigationURL", &T::navigationURL),
                                  });
    return contract;
}

} // namespace Corvane::Types::Base
