#pragma once

#include "types/Radio/BroadcastRadioListItem.h"
#include "types/Xmpp/XmppBaseEvent.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace Corvane::Types::Xmpp {

// New contents for station list items.
class XmppReplaceItemEvent : public XmppBaseEvent {
public:
    static const Json::Contract<XmppReplaceItemEvent>& contract();

    QString livingobject;
    // No list on a fresh event.
    std::optional<QList<std::shared_ptr<Types::Radio::BroadcastRadioListItem>>> data;
};

} // namespace Corvane::Types::Xmpp
