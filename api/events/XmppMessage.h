#pragma once

#include "types/Xmpp/XmppBaseEvent.h"

#include <QList>

#include <memory>

namespace Corvane::Api::Events {

// The typed events of one pushed message, in message order.
class XmppMessage {
public:
    QList<std::shared_ptr<Types::Xmpp::XmppBaseEvent>> events;
};

} // namespace Corvane::Api::Events
