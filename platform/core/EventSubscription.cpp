#include "platform/core/EventSubscription.h"

#include <utility>

namespace Corvane::Platform {

EventSubscription::EventSubscription(std::weak_ptr<Link> link, unsigned long long token)
    : m_link(std::move(link)), m_token(token)
{
}

EventSubscription::EventSubscription(EventSubscription&& other) noexcept
    : m_link(std::move(other.m_link)), m_token(std::exchange(other.m_token, 0))
{
}

EventSubscription& EventSubscription::operator=(EventSubscription&& other) noexcept
{
    if (this != &other) {
        reset();
        m_link = std::move(other.m_link);
        m_token = std::exchange(other.m_token, 0);
    }
    return *this;
}

EventSubscription::~EventSubscription() { reset(); }

void EventSubscription::reset()
{
    const unsigned long long token = std::exchange(m_token, 0);
    const std::shared_ptr<Link> link = std::exchange(m_link, {}).lock();
    if (!token || !link)
        return;
    // The event's destructor takes this mutex before anything of it dies, so the event is
    // whole while we remove from it.
    std::shared_ptr<const void> released;
    {
        std::lock_guard lock(link->mutex);
        if (link->event)
            released = link->remove(link->event, token);
    }
    // `released` may own this very subscription: nothing of *this is touched from here on.
}

} // namespace Corvane::Platform
