#pragma once

#include "types/Xmpp/XmppBaseEvent.h"

#include <QString>

namespace Corvane::Types::Xmpp {

// A request to reload a page; resource names what to reload.
class XmppRefreshEvent : public XmppBaseEvent {
public:
    static const Json::Contract<XmppRefreshEvent>& contract();

    QString livingobject;
};

} // namespace Corvane::Types::Xmpp
