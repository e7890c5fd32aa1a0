/*
 * Implements the two notifying setters of the base list item and builds the table that ties JSON
 * names to its fields. Both setters store first and raise PropertyChanged after, so a handler that
 * reads back through IsFavorite() or IsPinned() gets the new number. The headers of the derived
 * kinds are included here because they need the base class complete, which they could not have if
 * its own header included them.
 */
#include "types/Base/BroadcastBaseItem.h"

#include "types/Base/BroadcastLabelItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"

namespace Corvane::Types::Base {

void BroadcastBaseItem::setIsFavorite(qint32 value)
{
    isFavorite = value;
    // Raised on every call, with no comparison to the old value: setIsFavorite(1) on a fresh item
    // turns -1 into 1 and raises, and a second setIsFavorite(1) raises again.
    PropertyChanged.raise(QStringLiteral("IsFavorite"));
}

void BroadcastBaseItem::setIsPinned(qint32 value)
{
    isPinned = value;
    PropertyChanged.raise(QStringLiteral("IsPinned"));
}

const Json::Contract<BroadcastBaseItem>& BroadcastBaseItem::contract()
{
    using T = BroadcastBaseItem;
    using C = Json::Contract<T>;
    // Two spellings lead to one field: "IsPinned" goes through the setter and notifies, "isPinned"
    // is bound to the field itself. Tiles such as BroadcastPinnedItem are not listed here but in
    // the contract of BroadcastLabelItem.
    static const C contract = C("BroadcastBaseItem", "Corvane.Types.Base")
                                  .kinds<BroadcastLabelItem, Types::Radio::BroadcastRadioListItem,
                                         Types::Podcast::Podcast::BroadcastPodcastPodcastListItem,
                                         Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem,
                                         Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>()
                                  .members({
                                      C::enumeration("BroadcastGroupType", &T::BroadcastGroupType),
                                      C::int32("IsFavorite", &T::IsFavorite, &T::setIsFavorite),
                                      C::int32("IsPinned", &T::IsPinned, &T::setIsPinned),
                                      C::text("TYPE", &T::TYPE),
                                      C::text("customStyle", &T::customStyle),
                                      C::int32("groupID", &T::groupID),
                                      C::enumeration("headerGroupType", &T::headerGroupType),
                                      C::int32("isFavorite", &T::isFavorite),
                                      C::int32("isPinned", &T::isPinned),
                                      C::int32("itemID", &T::itemID),
                                      C::enumeration("itemPositionInArray", &T::itemPositionInArray),
                                      C::text("navigationURL", &T::navigationURL),
                                      C::text("text", &T::text),
                                  });
    return contract;
}

} // namespace Corvane::Types::Base
