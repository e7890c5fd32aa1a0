#pragma once

#include "common/ItemKinds.h"
#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::Xmpp {

// Base of every event the server pushes over XMPP. The events factory sets EventType
// after reading, by the contract it used.
class XmppBaseEvent {
public:
    static const Json::Contract<XmppBaseEvent>& contract();
    virtual ~XmppBaseEvent() = default;

    // A key of the message's "TYPES" table.
    qint32 TYPE = 0;
    QString functionality;
    QString resource;
    qint32 revision = 0;
    Common::XmppEventType EventType = Common::XmppEventType::UNKNOWN_EVENT;
};

} // namespace Corvane::Types::Xmpp
