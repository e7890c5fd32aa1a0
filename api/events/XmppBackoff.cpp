/*
 * Doubles the wait up to the longest one, after making both limits valid at construction.
 */
#include "api/events/XmppBackoff.h"

#include <algorithm>

namespace Corvane::Api::Events {

XmppBackoff::XmppBackoff(Policy policy) : m_policy(policy)
{
    m_policy.firstDelayMs = std::max(1, m_policy.firstDelayMs);
    m_policy.maxDelayMs = std::max(m_policy.firstDelayMs, m_policy.maxDelayMs);
    m_nextDelayMs = m_policy.firstDelayMs;
}

int XmppBackoff::nextDelayMs()
{
    const int delay = m_nextDelayMs;
    // Comparing with half the maximum keeps the doubling from overflowing: with 60000, 32000 is
    // followed by 60000.
    m_nextDelayMs = delay > m_policy.maxDelayMs / 2 ? m_policy.maxDelayMs : delay * 2;
    return delay;
}

void XmppBackoff::reset() { m_nextDelayMs = m_policy.firstDelayMs; }

} // namespace Corvane::Api::Events
