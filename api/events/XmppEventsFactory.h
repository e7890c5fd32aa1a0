#pragma once

#include "api/events/XmppMessage.h"

#include <QHash>
#include <QString>

#include <memory>

namespace Corvane::Api::Events {

// Turns the JSON body of one pushed message into its typed events. Holds no state.
class XmppEventsFactory {
public:
    XmppEventsFactory() = default;

    // Every failure but that of the sequence number (which then counts as 0) throws:
    // XmppMessageError or Common::JsonConversionError. A body without an "events"
    // array gives a message without events.
    std::shared_ptr<XmppMessage> GetConvertedXmppMessage(const QString& xmppJsonMessage,
                                                         const QString& corvaneServer) const;

private:
    // Alias -> type name from the message's "TYPES".
    static QHash<QString, QString> GetDictionaryFromJson(const QString& jsonText);
    static QList<std::shared_ptr<Types::Xmpp::XmppBaseEvent>>
    ParseXmppEvents(const QString& jsonText, const QHash<QString, QString>& typesDictionary, int sequenceNumber,
                    const QString& corvaneServer);
};

} // namespace Corvane::Api::Events
