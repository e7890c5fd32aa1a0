/*
 * Turns podcast browse answers into typed results and offers helpers for working on them
 * afterwards. GetBroadcastPodcastAnswer chooses by view type: a browse list takes its items from
 * ParsePodcastBroadcastData, while a single podcast is read whole. SortBroadcastPodcastList later
 * splits a finished list into pinned and other items, changing the view it is given. Nothing here
 * keeps state between calls.
 */
#include "api/broadcast/podcast/BroadcastPodcastFactory.h"

#include "api/broadcast/episode/BroadcastEpisodeFactory.h"
#include "common/json/JsonObject.h"

#include "types/Base/BroadcastFavListItem.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Base/BroadcastPinnedItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastCategoryItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastLanguageItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastListView.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastView.h"
#include "types/Podcast/Podcast/BroadcastPodcastSinglePodcastViewData.h"

namespace Corvane::Api::Broadcast::Podcast {

using Types::Base::BroadcastBaseItem;
using Types::Podcast::Podcast::BroadcastPodcastCategoryItem;
using Types::Podcast::Podcast::BroadcastPodcastLanguageItem;
using Types::Podcast::Podcast::BroadcastPodcastListView;
using Types::Podcast::Podcast::BroadcastPodcastPodcastListItem;
using Types::Podcast::Podcast::BroadcastPodcastSinglePodcastView;
using Element = BroadcastAnswerText::Element;

namespace {

// Reads one element as the given item class and adjusts its logo. Label must have a logo of its
// own and derive from BroadcastBaseItem; rows that keep the logo in a nested podcast cannot use
// it. An unreadable element comes back as null.
template <typename Label>
std::shared_ptr<BroadcastBaseItem> podcastLabel(const BroadcastAnswerText& answer, const Element& element,
                                                const QString& server)
{
    auto item = answer.readElement<Label>(element);
    if (item)
        item->logo = BroadcastHelper::SetIconSource(server, item->logo);
    return item;
}

} // namespace

BroadcastAnswerScheme::Items
BroadcastPodcastFactory::ParsePodcastBroadcastData(const BroadcastAnswerText& answer,
                                                   const BroadcastTypesDictionary& typesDictionary,
                                                   const QString& corvaneServer) const
{
    // Read once before parsing, so that all labels of one answer are judged by the same layout
    // style.
    const bool normalStyle = BroadcastAnswerScheme::LayoutStyle() == QLatin1String("normal");
    return BroadcastAnswerScheme::ParseItems(
        answer, typesDictionary, Common::BroadcastType::PODCAST,
        [&](const QString& typeName, const Element& element) -> std::shared_ptr<BroadcastBaseItem> {
            if (typeName == u"jData.broadcast.podcast.Language")
                return podcastLabel<BroadcastPodcastLanguageItem>(answer, element, corvaneServer);
            if (typeName == u"jData.broadcast.podcast.Category")
                return podcastLabel<BroadcastPodcastCategoryItem>(answer, element, corvaneServer);
            if (typeName == u"jData.broadcast.podcast.PodcastListItem") {
                auto item = answer.readElement<BroadcastPodcastPodcastListItem>(element);
                // The logo belongs to the nested podcast, so a row without one gives null instead
                // of being dereferenced.
                if (!item || !item->podcast)
                    return nullptr;
                item->podcast->logo = BroadcastHelper::SetIconSource(corvaneServer, item->podcast->logo);
                return item;
            }
            // Episode entries are returned as read, with no logo adjustment, as in the episode
            // factory.
            if (typeName == u"jData.broadcast.podcast.EpisodeDetailListItem")
                return answer.readElement<Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem>(element);
            // Pinned tiles and favourite lists get only the logo step here; the fixed tile colour
            // and the default podcast picture belong to the dashboard's reader.
            if (typeName == u"jData.broadcast.PinnedItem")
                return podcastLabel<Types::Base::BroadcastPinnedItem>(answer, element, corvaneServer);
            if (typeName == u"jData.broadcast.FavList")
                return podcastLabel<Types::Base::BroadcastFavListItem>(answer, element, corvaneServer);
            if (typeName == u"jData.broadcast.Label") {
                // A small label in a tiled layout is drawn as a podcast row.
                if (normalStyle && answer.hasSmallStyleMark(element))
                    return answer.readElement<BroadcastPodcastPodcastListItem>(element);
                return podcastLabel<Types::Base::BroadcastLabelItem>(answer, element, corvaneServer);
            }
            return nullptr;
        });
}

// The unnamed flag has no effect here: pinned and other items come back together, and
// SortBroadcastPodcastList separates them.
std::shared_ptr<Types::Base::BroadcastAnswer>
BroadcastPodcastFactory::GetBroadcastPodcastAnswer(const BroadcastAnswerText& answer, const QString& corvaneServer,
                                                   bool, const QString& broadcastType,
                                                   const BroadcastTypesDictionary& typesDictionary) const
{
    auto result = std::make_shared<Types::Base::BroadcastAnswer>();
    if (broadcastType == u"jData.broadcast.podcast.BrowseListView") {
        auto view = BroadcastAnswerScheme::BuildListView<BroadcastPodcastListView>(
            answer, ParsePodcastBroadcastData(answer, typesDictionary, corvaneServer));
        // The breadcrumbs come from the view that BuildListView has just filled, so this step must
        // follow it. They are replaced by the version made with the server.
        view->breadcrumbs = BroadcastHelper::ParseBreadcrumbData(corvaneServer, view->breadcrumbs);
        result->BroadcastListViewAnswer = view;
    } else if (broadcastType == u"jData.broadcast.podcast.SinglePodcastView") {
        auto view = answer.readView<BroadcastPodcastSinglePodcastView>();
        // Here the test is isEmpty, so both a null and an empty logo are left alone; the episode
        // factory skips only null ones.
        if (view->data && view->data->podcast && !view->data->podcast->logo.isEmpty())
            view->data->podcast->logo = BroadcastHelper::SetIconSource(corvaneServer, view->data->podcast->logo);
        result->BroadcastSingleViewAnswer = view;
    }
    return result;
}

// Filters rather than sorts: items keep their relative order, and those on the wrong side of
// getPinned are dropped. The given view is changed and the same pointer returned. From pinned A,
// podcast B, pinned C, true leaves A and C; a second call with false on that same view then leaves
// nothing, so getting both halves takes two separate views.
std::shared_ptr<Types::Base::BroadcastListView> BroadcastPodcastFactory::SortBroadcastPodcastList(
    const std::shared_ptr<Types::Base::BroadcastListView>& broadcastPodcast, bool getPinned)
{
    // A missing view or a view without data is returned untouched, so the result can be null when
    // the argument was.
    if (!broadcastPodcast || !broadcastPodcast->Data())
        return broadcastPodcast;
    BroadcastAnswerScheme::Items kept;
    for (const auto& item : *broadcastPodcast->Data()) {
        // The decision rests on the item's class, not on a flag in it. A null entry fails the cast
        // and so counts as not pinned.
        const bool pinned = dynamic_cast<const Types::Base::BroadcastPinnedItem*>(item.get()) != nullptr;
        if (pinned == getPinned)
            kept.append(item);
    }
    // The new list is set only after the loop, because the loop still walks the view's own data.
    broadcastPodcast->setData(std::move(kept));
    return broadcastPodcast;
}

// Tells which of two top-level keys a text holds. "data" is tested first, so an object with both
// keys gives "data". Text that does not parse as an object and an object with neither key both
// give the empty string, and the caller cannot tell them apart.
QString BroadcastPodcastFactory::GetDataTypeFromJson(const QString& jsonText)
{
    const std::optional<Common::JsonObject> object = Common::JsonObject::tryParse(jsonText);
    if (!object)
        return QStringLiteral("");
    if (object->find(u"data"))
        return QStringLiteral("data");
    if (object->find(u"episodes"))
        return QStringLiteral("episodes");
    return QStringLiteral("");
}

// Returns the entries without group type or positions, unlike the method of the same name in
// BroadcastEpisodeFactory, which marks them as EPISODE. The server is not used.
BroadcastAnswerScheme::Items BroadcastPodcastFactory::ParseEpisodeBroadcastData(
    const BroadcastAnswerText& answer, const BroadcastTypesDictionary& typesDictionary, const QString&) const
{
    return Episode::BroadcastEpisodeFactory::ReadEpisodeItems(answer, typesDictionary);
}

} // namespace Corvane::Api::Broadcast::Podcast
