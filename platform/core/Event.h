#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Corvane::Platform {

// A multicast event: handlers run synchronously on the raiser's thread.
// Adding and removing swap the whole handler list, so a raise that is already
// running keeps the list it started with and never sees a half-built one.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = unsigned long long;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // An empty handler is not stored (it would make every raise throw); its token is 0,
    // which remove() never finds.
    Token add(Handler handler)
    {
        if (!handler)
            return 0;
        std::lock_guard lock(m_writers);
        const Token token = ++m_lastToken;
        const auto current = snapshot();
        auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
        next->push_back({token, std::move(handler)});
        publish(std::move(next));
        return token;
    }

    bool remove(Token token)
    {
        std::lock_guard lock(m_writers);
        const auto current = snapshot();
        if (!current)
            return false;
        auto next = std::make_shared<List>();
        next->reserve(current->size());
        for (const auto& entry : *current) {
            if (entry.token != token)
                next->push_back(entry);
        }
        const bool removed = next->size() != current->size();
        if (removed)
            publish(std::move(next));
        return removed;
    }

    void clear()
    {
        std::lock_guard lock(m_writers);
        publish(nullptr);
    }

    bool hasHandlers() const
    {
        const auto handlers = snapshot();
        return handlers && !handlers->empty();
    }

    void raise(Args... args) const
    {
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

    void publish(std::shared_ptr<const List> next)
    {
        {
            std::lock_guard lock(m_swap);
            m_handlers.swap(next);
        }
        // The old list (and what its handlers hold) is released outside the lock.
    }

    std::mutex m_writers;
    Token m_lastToken = 0;
    mutable std::mutex m_swap;
    // Null until the first handler: most records never get one, and a fresh event
    // then costs no allocation.
    std::shared_ptr<const List> m_handlers;
};

} // namespace Corvane::Platform
