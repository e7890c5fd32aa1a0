#include "platform/async/TimerQueue.h"

#include "platform/async/ExceptionText.h"
#include "platform/core/DiagnosticLog.h"

namespace Corvane::Platform {

TimerQueue& TimerQueue::instance()
{
    // Never destroyed: see the header.
    static TimerQueue* const queue = new TimerQueue;
    return *queue;
}

TimerQueue::TimerQueue()
{
    m_thread = std::thread([this] { run(); });
}

TimerQueue::Id TimerQueue::schedule(std::chrono::milliseconds after, std::function<void()> fire)
{
    const TimePoint due = std::chrono::steady_clock::now() + std::max(after, std::chrono::milliseconds(0));
    bool first = false;
    Id id = 0;
    {
        std::lock_guard lock(m_mutex);
        id = ++m_lastId;
        m_pending.emplace(std::make_pair(due, id), std::move(fire));
        m_dueOf.emplace(id, due);
        first = m_pending.begin()->first.second == id;
    }
    if (first)
        m_changed.notify_one();
    return id;
}

bool TimerQueue::cancel(Id id)
{
    std::function<void()> dropped;
    std::lock_guard lock(m_mutex);
    const auto found = m_dueOf.find(id);
    if (found == m_dueOf.end())
        return false;
    const auto entry = m_pending.find({found->second, id});
    dropped = std::move(entry->second);
    m_pending.erase(entry);
    m_dueOf.erase(found);
    // `dropped` (and what it holds) dies after the lock is let go: declared before it.
    return true;
}

void TimerQueue::shutdown()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_shutDown)
            return;
        m_shutDown = true;
    }
    m_changed.notify_one();
    if (m_thread.joinable())
        m_thread.join();
    // The timers that never fire stay in the queue, which is never destroyed: what waits on
    // them (a suspended coroutine's frame) is kept, not freed under a resumption.
}

void TimerQueue::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_shutDown)
            return;
        if (m_pending.empty()) {
            m_changed.wait(lock);
            continue;
        }
        const auto next = m_pending.begin();
        // A copy: the entry may be cancelled while we wait.
        const TimePoint due = next->first.first;
        if (due > std::chrono::steady_clock::now()) {
            m_changed.wait_until(lock, due);
            continue;
        }
        std::function<void()> fire = std::move(next->second);
        m_dueOf.erase(next->first.second);
        m_pending.erase(next);
        lock.unlock();
        try {
            fire();
        } catch (...) {
            diagnosticLog(QStringLiteral("Timer callback failed: %1").arg(exceptionText(std::current_exception())));
        }
        fire = nullptr;
        lock.lock();
    }
}

} // namespace Corvane::Platform
