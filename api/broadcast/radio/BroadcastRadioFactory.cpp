/*
 * Turns the text of a radio answer into one result holding either a single station or a list view,
 * plus the full type name found through the view's alias. The requested broadcast type picks the
 * way. For a list, the items are parsed first through a callback that chooses an item class by
 * type name, and are then moved into the view. Logos and flags are completed with the server's
 * name on the way, so later users of the items need not know it.
 */
#include "api/broadcast/radio/BroadcastRadioFactory.h"

#include "api/broadcast/MissingTypeError.h"
#include "types/Base/BroadcastFavListItem.h"
#include "types/Base/BroadcastLabelItem.h"
#include "types/Base/BroadcastPinnedItem.h"
#include "types/Radio/BroadcastRadioArtistItem.h"
#include "types/Radio/BroadcastRadioCountryItem.h"
#include "types/Radio/BroadcastRadioGenreItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Radio/BroadcastRadioListView.h"
#include "types/Radio/BroadcastRadioSingleStationEntity.h"

namespace Corvane::Api::Broadcast::Radio {

using Types::Base::BroadcastBaseItem;
using Types::Base::BroadcastLabelItem;
using Types::Radio::BroadcastRadioArtistItem;
using Types::Radio::BroadcastRadioCountryItem;
using Types::Radio::BroadcastRadioGenreItem;
using Types::Radio::BroadcastRadioListItem;
using Types::Radio::BroadcastRadioListView;
using Types::Radio::BroadcastRadioSingleStationEntity;
using Element = BroadcastAnswerText::Element;

namespace {

// The first name is compared with the type name of an element, the next two with the broadcastType
// the caller passes. The comparison is exact, including case.
const QString RadioStreamListItem = QStringLiteral("jData.broadcast.radio.StreamListItem");
const QString RadioSingleStation = QStringLiteral("jData.broadcast.radio.SingleStationEntity");
const QString RadioRecordingList = QStringLiteral("jData.broadcast.radio.RecordingListView");
const QString RadioFavListColour = QStringLiteral("#FFAEAEAE");

// A station without its stream is no station.
std::shared_ptr<BroadcastBaseItem> radioStation(const BroadcastAnswerText& answer, const Element& element,
                                                const QString& server)
{
    auto item = answer.readElement<BroadcastRadioListItem>(element);
    // Both the item and its stream can be absent, and the lines below write through the stream, so
    // this test has to come first.
    if (!item || !item->stream)
        return nullptr;
    item->stream->logo = BroadcastHelper::SetIconSource(server, item->stream->logo);
    item->stream->flag = BroadcastHelper::SetIconSource(server, item->stream->flag);
    return item;
}

// Label needs a logo member and must derive from BroadcastBaseItem. An element that reads as null
// is passed on as null.
template <typename Label>
std::shared_ptr<BroadcastBaseItem> radioLabel(const BroadcastAnswerText& answer, const Element& element,
                                              const QString& server)
{
    auto item = answer.readElement<Label>(element);
    if (item)
        item->logo = BroadcastHelper::SetIconSource(server, item->logo);
    return item;
}

// The full type name of a view's alias; a view without one fails like a missing alias.
QString radioViewType(const BroadcastTypesDictionary& types, const QString& alias)
{
    // Only a null alias stops here; an alias that is present but empty goes on to the lookup.
    if (alias.isNull())
        throw MissingTypeError(alias);
    return types.at(alias);
}

} // namespace

BroadcastAnswerScheme::Items BroadcastRadioFactory::ParseBroadcastData(const BroadcastAnswerText& answer,
                                                                       const BroadcastTypesDictionary& typesDictionary,
                                                                       const QString& corvaneServer,
                                                                       bool recordingList) const
{
    // In a recording list just the stations become items; the callback answers null for any other
    // type name.
    if (recordingList) {
        return BroadcastAnswerScheme::ParseItems(
            answer, typesDictionary, Common::BroadcastType::RECORD,
            [&](const QString& typeName, const Element& element) -> std::shared_ptr<BroadcastBaseItem> {
                if (typeName == RadioStreamListItem)
                    return radioStation(answer, element, corvaneServer);
                return nullptr;
            });
    }
    // Asked once before parsing, so all labels of one answer are judged by the same layout.
    const bool normalStyle = BroadcastAnswerScheme::LayoutStyle() == QLatin1String("normal");
    // The callback's return type is written out because its branches return different pointer
    // types and nullptr, from which a lambda cannot deduce one. It captures by reference and must
    // not outlive this call.
    return BroadcastAnswerScheme::ParseItems(
        answer, typesDictionary, Common::BroadcastType::RADIO,
        [&](const QString& typeName, const Element& element) -> std::shared_ptr<BroadcastBaseItem> {
            if (typeName == RadioStreamListItem)
                return radioStation(answer, element, corvaneServer);
            if (typeName == u"jData.broadcast.PinnedItem")
                return radioLabel<Types::Base::BroadcastPinnedItem>(answer, element, corvaneServer);
            if (typeName == u"jData.broadcast.Country")
                return radioLabel<BroadcastRadioCountryItem>(answer, element, corvaneServer);
            if (typeName == u"jData.broadcast.Genre")
                return radioLabel<BroadcastRadioGenreItem>(answer, element, corvaneServer);
            if (typeName == u"jData.broadcast.Artist")
                return radioLabel<BroadcastRadioArtistItem>(answer, element, corvaneServer);
            if (typeName == u"jData.broadcast.FavList") {
                auto item = answer.readElement<Types::Base::BroadcastFavListItem>(element);
                if (item) {
                    item->logo = BroadcastHelper::SetIconSource(corvaneServer, item->logo);
                    // Set after reading, so it replaces a colour that came with the answer.
                    item->color = RadioFavListColour;
                }
                return item;
            }
            // The small label is read directly and not through radioStation, which would give null
            // for a label without a stream. Its logo stays as the answer has it.
            if (typeName == u"jData.broadcast.Label") {
                // A small label in a tiled layout is drawn as a station row.
                if (normalStyle && answer.hasSmallStyleMark(element))
                    return answer.readElement<BroadcastRadioListItem>(element);
                return radioLabel<BroadcastLabelItem>(answer, element, corvaneServer);
            }
            return nullptr;
        });
}

std::shared_ptr<Types::Base::BroadcastAnswer>
BroadcastRadioFactory::GetBroadcastRadioAnswer(const BroadcastAnswerText& answer, const QString& corvaneServer, bool,
                                               const QString& broadcastType,
                                               const BroadcastTypesDictionary& typesDictionary) const
{
    auto result = std::make_shared<Types::Base::BroadcastAnswer>();
    if (broadcastType == RadioSingleStation) {
        auto entity = answer.readView<BroadcastRadioSingleStationEntity>();
        // A view without data or stream is still returned, just without completed addresses.
        if (entity->data && entity->data->stream) {
            // A reference, so the completed addresses land in the entity that is handed out below.
            auto& stream = *entity->data->stream;
            stream.logo = BroadcastHelper::SetIconSource(corvaneServer, stream.logo);
            stream.flag = BroadcastHelper::SetIconSource(corvaneServer, stream.flag);
        }
        // One answer fills either this member or the list view below, not both.
        result->BroadcastSingleViewAnswer = entity;
        // A view without an alias throws here, so the caller gets no half-filled result.
        result->TYPE = radioViewType(typesDictionary, entity->TYPE);
        return result;
    }
    // Whatever is not the single station is handled as a list; the recording type only narrows
    // which elements become items.
    auto items = ParseBroadcastData(answer, typesDictionary, corvaneServer, broadcastType == RadioRecordingList);
    auto view = BroadcastAnswerScheme::BuildListView<BroadcastRadioListView>(answer, std::move(items));
    view->breadcrumbs = BroadcastHelper::ParseBreadcrumbData(corvaneServer, view->breadcrumbs);
    result->BroadcastListViewAnswer = view;
    result->TYPE = radioViewType(typesDictionary, view->TYPE);
    return result;
}

} // namespace Corvane::Api::Broadcast::Radio
