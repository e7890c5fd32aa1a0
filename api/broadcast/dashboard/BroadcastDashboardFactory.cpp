/*
 * Turns the start page's answer into a list view. GetBroadcastDashboardAnswer takes its items from
 * ParseBroadcastData, which calls ParseTiles with the start page's settings. ParseTiles gives
 * BroadcastAnswerScheme a reader that picks the item class by full type name and passes its
 * pictures, together with the server, through SetIconSource. The one piece of shared state is the
 * source of the default podcast picture, which is process-wide and guarded by a mutex.
 */
#include "api/broadcast/dashboard/BroadcastDashboardFactory.h"

#include "types/Base/BroadcastFavListItem.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Base/BroadcastPinnedItem.h"
#include "types/Dashboard/BroadcastDashboardListView.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"

#include <mutex>

namespace Corvane::Api::Broadcast::Dashboard {

using Types::Base::BroadcastBaseItem;
using Element = BroadcastAnswerText::Element;

namespace {

// Guards g_imageSource; take it for every read or write, since std::function itself is not
// synchronised.
std::mutex g_imageSourceLock;
BroadcastDashboardFactory::ImageSource g_imageSource;

const QString TileColour = QStringLiteral("#FFAEAEAE");

std::optional<QString> defaultPodcastImage()
{
    // The source is copied under the lock and called after its release, so a slow source does not
    // block a setter, and one that itself calls SetDefaultPodcastImageSource cannot deadlock on
    // this non-recursive mutex.
    BroadcastDashboardFactory::ImageSource source;
    {
        std::lock_guard lock(g_imageSourceLock);
        source = g_imageSource;
    }
    // No source set and a source without a picture look the same to the caller. The test is needed
    // because calling an empty std::function throws.
    return source ? source() : std::nullopt;
}

} // namespace

void BroadcastDashboardFactory::SetDefaultPodcastImageSource(ImageSource source)
{
    std::lock_guard lock(g_imageSourceLock);
    g_imageSource = std::move(source);
}

BroadcastAnswerScheme::Items BroadcastDashboardFactory::ParseTiles(const BroadcastAnswerText& answer,
                                                                   const BroadcastTypesDictionary& typesDictionary,
                                                                   const QString& corvaneServer,
                                                                   Common::BroadcastType groupType,
                                                                   bool dashboardPinned)
{
    return BroadcastAnswerScheme::ParseItems(
        answer, typesDictionary, groupType,
        [&](const QString& typeName, const Element& element) -> std::shared_ptr<BroadcastBaseItem> {
            if (typeName == u"jData.broadcast.radio.StreamListItem") {
                auto item = answer.readElement<Types::Radio::BroadcastRadioListItem>(element);
                // The pictures belong to the nested stream, which is dereferenced below, so an
                // item without one gives null just like an unreadable element.
                if (!item || !item->stream)
                    return nullptr;
                item->stream->logo = BroadcastHelper::SetIconSource(corvaneServer, item->stream->logo);
                item->stream->flag = BroadcastHelper::SetIconSource(corvaneServer, item->stream->flag);
                return item;
            }
            if (typeName == u"jData.broadcast.PinnedItem") {
                auto item = answer.readElement<Types::Base::BroadcastPinnedItem>(element);
                if (!item)
                    return nullptr;
                // Three things must hold together: the caller asked for the replacement, the logo
                // carries the marker text, and the tile leads to a podcast browse list. A marked
                // tile that leads to a radio view, or any tile of the favourites list, takes the
                // ordinary logo path.
                const bool missingIcon = dashboardPinned && !item->logo.isEmpty()
                    && item->logo.contains(QLatin1String("WORKAROUND_FOR_MISSING_ICON"))
                    && item->navigationTargetType.contains(QLatin1String("jData.broadcast.podcast.BrowseListView"));
                // A marked logo never goes through SetIconSource. It is replaced by the default
                // picture when there is one and otherwise stays exactly as the answer gave it.
                if (!missingIcon)
                    item->logo = BroadcastHelper::SetIconSource(corvaneServer, item->logo);
                else if (const std::optional<QString> image = defaultPodcastImage())
                    item->logo = *image;
                // Pinned tiles and favourite lists get this fixed colour, overwriting whatever was
                // read; the other tile kinds keep theirs.
                item->color = TileColour;
                return item;
            }
            if (typeName == u"jData.broadcast.FavList") {
                auto item = answer.readElement<Types::Base::BroadcastFavListItem>(element);
                if (item) {
                    item->logo = BroadcastHelper::SetIconSource(corvaneServer, item->logo);
                    item->color = TileColour;
                }
                return item;
            }
            if (typeName == u"jData.broadcast.Label") {
                auto item = answer.readElement<Types::Base::BroadcastLabelItem>(element);
                if (item)
                    item->logo = BroadcastHelper::SetIconSource(corvaneServer, item->logo);
                return item;
            }
            if (typeName == u"jData.broadcast.podcast.PodcastListItem") {
                auto item = answer.readElement<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem>(element);
                // As with the radio stream, the logo sits in a nested object, so a row without its
                // podcast gives null.
                if (!item || !item->podcast)
                    return nullptr;
                item->podcast->logo = BroadcastHelper::SetIconSource(corvaneServer, item->podcast->logo);
                return item;
            }
            // A type name outside this table gives null, so a new tile kind needs its own branch
            // above.
            return nullptr;
        });
}

BroadcastAnswerScheme::Items
BroadcastDashboardFactory::ParseBroadcastData(const BroadcastAnswerText& answer,
                                              const BroadcastTypesDictionary& typesDictionary,
                                              const QString& corvaneServer) const
{
    // The final true switches on the default picture for pinned podcast tiles; the favourites list
    // passes false.
    return ParseTiles(answer, typesDictionary, corvaneServer, Common::BroadcastType::DASHBOARD, true);
}

std::shared_ptr<Types::Base::BroadcastAnswer>
BroadcastDashboardFactory::GetBroadcastDashboardAnswer(const BroadcastAnswerText& answer, const QString& corvaneServer,
                                                       const BroadcastTypesDictionary& typesDictionary) const
{
    auto result = std::make_shared<Types::Base::BroadcastAnswer>();
    result->BroadcastListViewAnswer =
        BroadcastAnswerScheme::BuildListView<Types::Dashboard::BroadcastDashboardListView>(
            answer, ParseBroadcastData(answer, typesDictionary, corvaneServer));
    return result;
}

} // namespace Corvane::Api::Broadcast::Dashboard
