#pragma once

namespace Corvane::Api::Events {

struct XmppBackoffPolicy {
    int firstDelayMs = 1000;
    int maxDelayMs = 60000;
};

// The waits between attempts to get a lost XMPP channel back: the first wait, doubled after
// every further failure up to the longest; a login starts it over.
class XmppBackoff {
public:
    using Policy = XmppBackoffPolicy;

    explicit XmppBackoff(Policy policy = {});

    // The wait before the next attempt; each call counts one more failure.
    int nextDelayMs();
    void reset();

private:
    Policy m_policy;
    int m_nextDelayMs;
};

} // namespace Corvane::Api::Events
