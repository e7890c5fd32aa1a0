/*
 * Counts work in progress and wakes those waiting for the count to reach zero. hold() raises the
 * count, and releasing the Hold lowers it. The release that reaches zero takes the whole waiter
 * list and wakes it.
 */
#include "platform/async/WorkCounter.h"

#include "platform/async/WakeOnce.h"

#include <coroutine>
#include <mutex>
#include <utility>
#include <vector>

namespace Corvane::Platform {

// Shared by the counter and its holds, so a Hold can be released after the counter is gone.
struct WorkCounter::State {
    std::mutex mutex;
    int count = 0;
    std::vector<std::shared_ptr<WakeOnce>> waiters;
};

namespace {

// Holds no ownership: GCC 12 may destroy an awaiter temporary twice; the frame keeps the
// wake-up alive.
struct DrainedAwaiter {
    WakeOnce* wake;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> awaiting) { return wake->suspend(awaiting); }
    void await_resume() const noexcept {}
};

} // namespace

WorkCounter::Hold::Hold(std::shared_ptr<State> state) : m_state(std::move(state)) {}

WorkCounter::Hold::~Hold() { release(); }

void WorkCounter::Hold::release()
{
    // Emptied first, so a second release(), such as the destructor's, does nothing.
    const std::shared_ptr<State> state = std::exchange(m_state, nullptr);
    if (!state)
        return;
    std::vector<std::shared_ptr<WakeOnce>> waiters;
    {
        std::lock_guard lock(state->mutex);
        if (--state->count == 0)
            waiters.swap(state->waiters);
    }
    // Done without the lock, since a coroutine resumed here may use the same counter.
    for (const auto& waiter : waiters) {
        if (waiter->claim())
            waiter->wake();
    }
}

WorkCounter::WorkCounter() : m_state(std::make_shared<State>()) {}

WorkCounter::Hold WorkCounter::hold()
{
    {
        std::lock_guard lock(m_state->mutex);
        ++m_state->count;
    }
    return Hold(m_state);
}

QCoro::Task<> WorkCounter::drained()
{
    auto wake = std::make_shared<WakeOnce>();
    {
        std::lock_guard lock(m_state->mutex);
        // Checked under the same lock as the push below, so the last release can't fall between
        // the two and miss this waiter.
        if (m_state->count == 0)
            co_return;
        m_state->waiters.push_back(wake);
    }
    co_await DrainedAwaiter{wake.get()};
}

} // namespace Corvane::Platform
