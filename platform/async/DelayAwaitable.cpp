/*
 * Races a timer against a cancel callback for one shared WakeOnce: the first to claim it wakes the
 * coroutine, and the loser does nothing. await_resume() then tells the two apart by the cancelled
 * flag.
 */
#include "platform/async/DelayAwaitable.h"

#include "platform/async/TimerQueue.h"
#include "platform/async/WakeOnce.h"

#include <atomic>

namespace Corvane::Platform {

struct DelayAwaitable::State {
    WakeOnce wake;
    // Written by the claimer before wake(), read after the resume.
    bool cancelled = false;
    std::atomic<TimerQueue::Id> timer = 0;
};

void DelayAwaitable::Canceller::operator()() const
{
    if (!state->wake.claim())
        return;
    state->cancelled = true;
    if (const TimerQueue::Id timer = state->timer.load())
        TimerQueue::instance().cancel(timer);
    state->wake.wake();
}

DelayAwaitable::DelayAwaitable(std::chrono::milliseconds duration, CancellationToken token)
    : m_duration(duration), m_token(std::move(token)), m_state(std::make_shared<State>())
{
}

// A copy gets its own state, so two awaiters never compete for one wake-up.
DelayAwaitable::DelayAwaitable(const DelayAwaitable& other)
    : m_duration(other.m_duration), m_token(other.m_token), m_state(std::make_shared<State>())
{
}

DelayAwaitable::~DelayAwaitable() = default;

bool DelayAwaitable::await_ready()
{
    // Checked before the duration, so a zero delay with a cancelled token still throws.
    if (m_token.stop_requested()) {
        m_state->cancelled = true;
        return true;
    }
    return m_duration.count() <= 0;
}

bool DelayAwaitable::await_suspend(std::coroutine_handle<> awaiting)
{
    // Held weakly, so a pending timer does not keep the state alive once the wait is over.
    std::weak_ptr<State> weak = m_state;
    m_state->timer = TimerQueue::instance().schedule(m_duration, [weak] {
        const auto state = weak.lock();
        if (state && state->wake.claim())
            state->wake.wake(WakeOnce::From::TimerThread);
    });
    // Comes after scheduling so that the callback finds the timer id. If the token is already
    // cancelled, the callback runs inside emplace, before suspend().
    if (m_token.stop_possible())
        m_onCancel.emplace(m_token, Canceller{m_state});
    return m_state->wake.suspend(awaiting);
}

void DelayAwaitable::await_resume()
{
    // Waits for a cancel callback still returning on another thread.
    m_onCancel.reset();
    if (m_state->cancelled)
        throw OperationCanceled();
}

QCoro::Task<> delay(std::chrono::milliseconds duration, CancellationToken token)
{
    DelayAwaitable waiting(duration, std::move(token));
    co_await waiting;
}

} // namespace Corvane::Platform
