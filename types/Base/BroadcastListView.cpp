/*
 * Implements the notifying setters of a list page and its JSON contract. The setters store before
 * they raise PropertyChanged, so handlers can read the new state back. The page kinds named in the
 * contract need this class complete, which is why their headers are included here and not in the
 * class's own header.
 */
#include "types/Base/BroadcastListView.h"

#include "types/Base/BroadcastFavoritesListView.h"
#include "types/Dashboard/BroadcastDashboardListView.h"
#include "types/Podcast/Episode/BroadcastEpisodeListView.h"
#include "types/Podcast/Podcast/BroadcastPodcastListView.h"
#include "types/Radio/BroadcastRadioListView.h"

namespace Corvane::Types::Base {

void BroadcastListView::setData(const std::optional<QList<std::shared_ptr<BroadcastBaseItem>>>& value)
{
    // Copies the list but not the items: both lists point to the same records. An absent value is
    // accepted and leaves Data() without a list. Editing an item in place later does not raise
    // "Data".
    data = value;
    PropertyChanged.raise(QStringLiteral("Data"));
}

void BroadcastListView::setIsFavorite(qint32 value)
{
    isFavorite = value;
    PropertyChanged.raise(QStringLiteral("IsFavorite"));
}

void BroadcastListView::setIsPinned(qint32 value)
{
    // Stored without a range check: setIsPinned(2) keeps 2, which counts as not pinned.
    isPinned = value;
    PropertyChanged.raise(QStringLiteral("IsPinned"));
}

const Json::Contract<BroadcastListView>& BroadcastListView::contract()
{
    using T = BroadcastListView;
    using C = Json::Contract<T>;
    // The data field has no lower-case entry, unlike isFavorite and isPinned, so "Data" is its one
    // JSON name and storing through it raises the event.
    static const C contract =
        C("BroadcastListView", "Corvane.Types.Base")
            .kinds<Types::Radio::BroadcastRadioListView, Types::Podcast::Podcast::BroadcastPodcastListView,
                   Types::Podcast::Episode::BroadcastEpisodeListView, BroadcastFavoritesListView,
                   Types::Dashboard::BroadcastDashboardListView>()
            .members({
                C::list<BroadcastBaseItem>("Data", &T::Data, &T::setData),
                C::int32("IsFavorite", &T::IsFavorite, &T::setIsFavorite),
                C::int32("IsPinned", &T::IsPinned, &T::setIsPinned),
                C::text("TYPE", &T::TYPE),
                C::text("basePath", &T::basePath),
                C::boolean("isBackEnabled", &T::isBackEnabled),
                C::int32("isFavorite", &T::isFavorite),
                C::boolean("isNextEnabled", &T::isNextEnabled),
                C::int32("isPinned", &T::isPinned),
                C::boolean("isPreviousEnabled", &T::isPreviousEnabled),
                C::text("resource", &T::resource),
                C::int32("revision", &T::revision),
                C::text("title", &T::title),
            });
    return contract;
}

} // namespace Corvane::Types::Base
