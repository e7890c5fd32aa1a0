#pragma once

#include <atomic>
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
        auto next = std::make_shared<List>(*m_handlers.load());
        next->push_back({token, std::move(handler)});
        m_handlers.store(std::move(next));
        return token;
    }

    bool remove(Token token)
    {
        std::lock_guard lock(m_writers);
        auto current = m_handlers.load();
        auto next = std::make_shared<List>();
        next->reserve(current->size());
        for (const auto& entry : *current) {
            if (entry.token != token)
                next->push_back(entry);
        }
        const bool removed = next->size() != current->size();
        if (removed)
            m_handlers.store(std::move(next));
        return removed;
    }

    void clear()
    {
        std::lock_guard lock(m_writers);
        m_handlers.store(std::make_shared<List>());
    }

    bool hasHandlers() const { return !m_handlers.load()->empty(); }

    void raise(Args... args) const
    {
        const auto snapshot = m_handlers.load();
        for (const auto& entry : *snapshot)
            entry.handler(args...);
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    using List = std::vector<Entry>;

    std::mutex m_writers;
    Token m_lastToken = 0;
    std::atomic<std::shared_ptr<const List>> m_handlers{std::make_shared<const List>()};
};

} // namespace Corvane::Platform
