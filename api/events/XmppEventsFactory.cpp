/*
 * Converts the JSON text of one XMPP message into typed events. The message's own table of types
 * is read first, because each event names its type only by a number that this table resolves. The
 * events are then read one by one, marked with their event type and kept in the order of the
 * message. Some elements are passed over, but a broken table, type number or event throws and so
 * discards the whole message, including events already read.
 */
#include "api/events/XmppEventsFactory.h"

#include "api/events/XmppMessageError.h"
#include "common/json/JsonConversionError.h"
#include "common/json/JsonHelper.h"
#include "types/Xmpp/XmppRefreshEvent.h"
#include "types/Xmpp/XmppReplaceItemEvent.h"
#include "types/Xmpp/XmppTrackBeginEvent.h"
#include "types/Xmpp/XmppTrackEndEvent.h"
#include "types/Xmpp/XmppTrackRealignmentEvent.h"
#include "types/json/Serializer.h"

namespace Corvane::Api::Events {

using Common::JsonHelper;
using Common::JsonObject;
using Common::XmppEventType;
using Types::Xmpp::XmppBaseEvent;

namespace {

const QString TrackBeginName = QStringLiteral("jData.events.TrackBeginShoutcast");
const QString TrackEndName = QStringLiteral("jData.events.TrackEndShoutcast");
const QString RealignmentName = QStringLiteral("jData.events.TrackShoutcastRealignment");
const QString ReplaceName = QStringLiteral("jData.events.List.ReplaceItems");
const QString RefreshName = QStringLiteral("jData.events.List.RefreshList");

// Never returns null: text that cannot be read and text that reads as null both throw, so callers
// may use the result at once.
template <typename T> std::shared_ptr<T> readEvent(const QString& elementText)
{
    auto read = Types::Json::deserialize<T>(QStringView(elementText));
    if (!read)
        throw Common::JsonConversionError(read.error());
    auto event = std::move(read).value();
    if (!event)
        throw XmppMessageError(QStringLiteral("an event is null"));
    return event;
}

// A station logo given relative to the server becomes an address on it.
void completeReplaceItems(Types::Xmpp::XmppReplaceItemEvent& event, const QString& corvaneServer)
{
    // The caller must have checked that data is present, as it is dereferenced here.
    for (const auto& item : *event.data) {
        if (!item || !item->stream)
            continue;
        // Copies the station's id to the running track, so the track can be matched without its
        // item.
        if (item->currentlyPlaying)
            item->currentlyPlaying->streamUID = item->stream->streamUID;
        QString& logo = item->stream->logo;
        // A logo that already contains the server's name is left alone, which also keeps it from
        // being prefixed twice. For "img/a.png" the scheme, the server and "/" are put in front.
        if (!logo.isEmpty() && !logo.contains(corvaneServer))
            logo = QStringLiteral("https://") + corvaneServer + u'/' + logo;
    }
}

} // namespace

std::shared_ptr<XmppMessage> XmppEventsFactory::GetConvertedXmppMessage(const QString& xmppJsonMessage,
                                                                        const QString& corvaneServer) const
{
    const QHash<QString, QString> typesDictionary = GetDictionaryFromJson(xmppJsonMessage);

    // The table was read, so the text is an object.
    const auto message = JsonObject::tryParse(xmppJsonMessage);
    if (!message)
        throw XmppMessageError(QStringLiteral("the message is no JSON object"));
    bool isNumber = false;
    int sequenceNumber = JsonHelper::GetNamedValueFromJson(*message, QStringLiteral("sequenceNumber")).toInt(&isNumber);
    // A number that cannot be read, such as "7a", counts as 0 and does not reject the message.
    if (!isNumber)
        sequenceNumber = 0;

    const QString eventsText = JsonHelper::GetNamedValueFromJson(*message, QStringLiteral("events"));
    auto result = std::make_shared<XmppMessage>();
    result->events = ParseXmppEvents(eventsText, typesDictionary, sequenceNumber, corvaneServer);
    return result;
}

QHash<QString, QString> XmppEventsFactory::GetDictionaryFromJson(const QString& jsonText)
{
    auto dictionary = JsonHelper::GetDictionaryFromJson(jsonText);
    if (!dictionary)
        throw XmppMessageError(QStringLiteral("the message has no \"TYPES\" table"));
    // Moves the table out of the local wrapper instead of copying it.
    return std::move(*dictionary);
}

QList<std::shared_ptr<XmppBaseEvent>> XmppEventsFactory::ParseXmppEvents(const QString& jsonText,
                                                                         const QHash<QString, QString>& typesDictionary,
                                                                         int sequenceNumber,
                                                                         const QString& corvaneServer)
{
    QList<std::shared_ptr<XmppBaseEvent>> events;
    const auto elements = JsonObject::arrayElements(jsonText);
    // Text that is no array gives an empty list, not an error.
    if (!elements)
        return events;
    events.reserve(elements->size());
    for (const QString& elementText : *elements) {
        const auto element = JsonObject::tryParse(elementText);
        // An element that is no JSON object is skipped, in contrast to an object with a bad type,
        // which throws below.
        if (!element)
            continue;
        const QString alias = JsonHelper::GetNamedNumberValueFromJson(*element, QStringLiteral("TYPE"), -1);
        // A "TYPE" that is no number names no alias the server could have meant.
        if (alias.isEmpty())
            throw XmppMessageError(QStringLiteral("an event's \"TYPE\" is no number"));
        // The iterator stays valid through the loop pass because the table is not changed.
        const auto typeName = typesDictionary.constFind(alias);
        if (typeName == typesDictionary.constEnd())
            throw XmppMessageError(QStringLiteral("an event's \"TYPE\" %1 is not in \"TYPES\"").arg(alias));

        std::shared_ptr<XmppBaseEvent> event;
        // The three track events take the message's sequence number as their revision; the two
        // list events further down do not. The event type is set after reading, so the read cannot
        // overwrite it.
        if (*typeName == TrackBeginName) {
            event = readEvent<Types::Xmpp::XmppTrackBeginEvent>(elementText);
            event->EventType = XmppEventType::BEGIN_EVENT;
            event->revision = sequenceNumber;
        } else if (*typeName == TrackEndName) {
            event = readEvent<Types::Xmpp::XmppTrackEndEvent>(elementText);
            event->EventType = XmppEventType::END_EVENT;
            event->revision = sequenceNumber;
        } else if (*typeName == RealignmentName) {
            event = readEvent<Types::Xmpp::XmppTrackRealignmentEvent>(elementText);
            event->EventType = XmppEventType::REALIGNMENT_EVENT;
            event->revision = sequenceNumber;
        } else if (*typeName == ReplaceName) {
            // Held by its own type at first, because data is not reached through the base pointer.
            auto replace = readEvent<Types::Xmpp::XmppReplaceItemEvent>(elementText);
            replace->EventType = XmppEventType::REPLACE_EVENT;
            // A replacement without items is dropped here, before completeReplaceItems
            // dereferences data.
            if (!replace->data || replace->data->isEmpty())
                continue;
            completeReplaceItems(*replace, corvaneServer);
            event = std::move(replace);
        } else if (*typeName == RefreshName) {
            event = readEvent<Types::Xmpp::XmppRefreshEvent>(elementText);
            event->EventType = XmppEventType::REFRESH_EVENT;
        } else {
            // A type that is in the table but not handled here is skipped, so the message's other
            // events still arrive.
            continue;
        }
        events.append(std::move(event));
    }
    return events;
}

} // namespace Corvane::Api::Events
