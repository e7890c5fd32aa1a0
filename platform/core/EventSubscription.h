#pragma once

#include <memory>
#include <mutex>

namespace Corvane::Platform {

// Keeps one handler on an Event for as long as it lives: destroying or resetting it removes the
// handler. It holds only a weak link to the event, so it may outlive the event (it then does
// nothing). Movable, not copyable; `Event<...>::subscribe` makes one.
//
// Threading: reset or destroy from any thread, also from inside a raise (the raise in progress
// still calls the handler; later ones do not).
class EventSubscription {
public:
    // The event's side of the link: event is null once the event is gone. remove hands back
    // the replaced handler list, to be released after every lock is let go (a handler may own
    // subscriptions of the same event).
    struct Link {
        std::mutex mutex;
        void* event = nullptr;
        std::shared_ptr<const void> (*remove)(void* event, unsigned long long token) = nullptr;
    };

    EventSubscription() = default;
    EventSubscription(std::weak_ptr<Link> link, unsigned long long token);
    EventSubscription(EventSubscription&& other) noexcept;
    EventSubscription& operator=(EventSubscription&& other) noexcept;
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    ~EventSubscription();

    // Removes the handler now; later calls do nothing.
    void reset();
    // True until reset, moved from or made empty; says nothing about the event still living.
    bool isLinked() const { return m_token != 0; }

private:
    std::weak_ptr<Link> m_link;
    unsigned long long m_token = 0;
};

} // namespace Corvane::Platform
