#pragma once

#include "platform/xmpp/XmppFailure.h"

namespace Corvane::Api::Events {

// What the XMPP channel reports when its connection fails or is lost.
struct XmppConnectionFailure {
    Platform::XmppFailure cause = Platform::XmppFailure::NotLoggedIn;
    // How long until the channel tries again; 0: it does not (a refused login, or the channel
    // is no longer wanted).
    int retryInMs = 0;
};

} // namespace Corvane::Api::Events
