#pragma once

#include "platform/core/EventSubscription.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Corvane::Platform {

// A multicast event: handlers run synchronously on the raiser's thread.
// Adding and removing swap the whole handler list, so a raise that is already
// running keeps the list it started with and never sees a half-built one.
template <typename... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = unsigned long long;
    using Subscription = EventSubscription;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event()
    {
        // Subscriptions that outlive us find the link cut; one removing right now finishes first.
        if (m_link) {
            std::lock_guard lock(m_link->mutex);
            m_link->event = nullptr;
        }
    }

    // Adds handler and returns the handle that removes it again when it dies or is reset.
    // An empty handler gives an empty subscription.
    [[nodiscard]] Subscription subscribe(Handler handler)
    {
        if (!handler)
            return {};
        std::shared_ptr<const List> replaced;
        std::lock_guard lock(m_writers);
        if (!m_link) {
            m_link = std::make_shared<EventSubscription::Link>();
            m_link->event = this;
            m_link->remove = &Event::removeForLink;
        }
        const Token token = addLocked(std::move(handler), replaced);
        return Subscription(m_link, token);
    }

    // An empty handler is not stored (it would make every raise throw); its token is 0,
    // which remove() never finds.
    Token add(Handler handler)
    {
        if (!handler)
            return 0;
        // Declared before the lock: the replaced list (and what its handlers own) dies unlocked.
        std::shared_ptr<const List> replaced;
        std::lock_guard lock(m_writers);
        return addLocked(std::move(handler), replaced);
    }

    bool remove(Token token)
    {
        std::shared_ptr<const List> replaced;
        std::lock_guard lock(m_writers);
        return removeLocked(token, replaced);
    }

    void clear()
    {
        std::shared_ptr<const List> replaced;
        std::lock_guard lock(m_writers);
        replaced = publish(nullptr);
    }

    bool hasHandlers() const
    {
        const auto handlers = snapshot();
        return handlers && !handlers->empty();
    }

    void raise(Args... args) const
    {
        // Most events never get a handler (a record's notices while it is read): such a
        // raise costs one load, not a lock.
        if (!m_anyHandlers.load(std::memory_order_acquire))
            return;
        const auto handlers = snapshot();
        if (!handlers)
            return;
        for (const auto& entry : *handlers)
            entry.handler(args...);
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    // The swap itself is guarded by a mutex held for a pointer copy only: libstdc++ 12's
    // std::atomic<std::shared_ptr> unlocks its load with a relaxed store, which lets a reader
    // pair a new list pointer with the old reference count on weakly ordered CPUs.
    std::shared_ptr<const List> snapshot() const
    {
        std::lock_guard lock(m_swap);
        return m_handlers;
    }

    // Returns the old list, for the caller to release once its own locks are let go: a
    // handler's captures may own subscriptions of this event.
    [[nodiscard]] std::shared_ptr<const List> publish(std::shared_ptr<const List> next)
    {
        std::lock_guard lock(m_swap);
        m_handlers.swap(next);
        m_anyHandlers.store(m_handlers && !m_handlers->empty(), std::memory_order_release);
        return next;
    }

    Token addLocked(Handler handler, std::shared_ptr<const List>& replaced)
    {
        const Token token = ++m_lastToken;
        const auto current = snapshot();
        auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
        next->push_back({token, std::move(handler)});
        replaced = publish(std::move(next));
        return token;
    }

    bool removeLocked(Token token, std::shared_ptr<const List>& replaced)
    {
        const auto current = snapshot();
        if (!current)
            return false;
        auto next = std::make_shared<List>();
        next->reserve(current->size());
        for (const auto& entry : *current) {
            if (entry.token != token)
                next->push_back(entry);
        }
        if (next->size() == current->size())
            return false;
        replaced = publish(std::move(next));
        return true;
    }

    static std::shared_ptr<const void> removeForLink(void* event, Token token)
    {
        auto* self = static_cast<Event*>(event);
        std::shared_ptr<const List> replaced;
        std::lock_guard lock(self->m_writers);
        self->removeLocked(token, replaced);
        return replaced;
    }

    std::mutex m_writers;
    Token m_lastToken = 0;
    mutable std::mutex m_swap;
    // Null until the first handler: most records never get one, and a fresh event
    // then costs no allocation.
    std::shared_ptr<const List> m_handlers;
    // Whether m_handlers holds a handler; written with it.
    std::atomic<bool> m_anyHandlers{false};
    // Made by the first subscribe(): what subscriptions reach the event through.
    std::shared_ptr<EventSubscription::Link> m_link;
};

} // namespace Corvane::Platform
