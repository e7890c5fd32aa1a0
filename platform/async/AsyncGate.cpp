#include "platform/async/AsyncGate.h"

#include "platform/core/DiagnosticLog.h"

#include <algorithm>
#include <utility>

namespace Corvane::Platform {

AsyncGate::Guard::Guard(Guard&& other) noexcept : m_gate(std::exchange(other.m_gate, nullptr)) {}

AsyncGate::Guard& AsyncGate::Guard::operator=(Guard&& other) noexcept
{
    if (this != &other) {
        release();
        m_gate = std::exchange(other.m_gate, nullptr);
    }
    return *this;
}

AsyncGate::Guard::~Guard() { release(); }

void AsyncGate::Guard::release()
{
    if (AsyncGate* gate = std::exchange(m_gate, nullptr))
        gate->release();
}

bool AsyncGate::LockAwaiter::await_ready()
{
    if (!m_token.stop_requested())
        return false;
    m_phase = Phase::Cancelled;
    return true;
}

bool AsyncGate::LockAwaiter::await_suspend(std::coroutine_handle<> awaiting)
{
    m_awaiting = awaiting;
    m_resumer = ThreadResumer::current();
    // Registered before the awaiter joins the queue: a cancel that runs right here only marks
    // the phase and never resumes the coroutine from inside its own await_suspend.
    if (m_token.stop_possible())
        m_onCancel.emplace(m_token, Canceller{this});
    std::lock_guard lock(m_gate->m_mutex);
    if (m_phase == Phase::Cancelled)
        return false;
    if (!m_gate->m_held) {
        m_gate->m_held = true;
        m_phase = Phase::Granted;
        return false;
    }
    m_phase = Phase::Queued;
    m_gate->m_waiters.push_back(this);
    // Touch nothing after unlocking: a release may resume the coroutine at once.
    return true;
}

AsyncGate::Guard AsyncGate::LockAwaiter::await_resume()
{
    // Waits for a cancel callback still running on another thread: it may touch this awaiter.
    m_onCancel.reset();
    Phase phase;
    {
        std::lock_guard lock(m_gate->m_mutex);
        phase = m_phase;
    }
    if (phase == Phase::Cancelled)
        throw OperationCanceled();
    return Guard(m_gate);
}

void AsyncGate::LockAwaiter::Canceller::operator()() const
{
    AsyncGate* gate = awaiter->m_gate;
    {
        std::lock_guard lock(gate->m_mutex);
        switch (awaiter->m_phase) {
        case Phase::Asking: awaiter->m_phase = Phase::Cancelled; return;
        case Phase::Queued: break;
        case Phase::Granted:
        case Phase::Cancelled: return;
        }
        auto& waiters = gate->m_waiters;
        waiters.erase(std::find(waiters.begin(), waiters.end(), awaiter));
        awaiter->m_phase = Phase::Cancelled;
    }
    const std::coroutine_handle<> awaiting = awaiter->m_awaiting;
    if (!awaiter->m_resumer.post([awaiting] { awaiting.resume(); }))
        diagnosticLog(QStringLiteral("A cancelled gate waiter's thread is gone; its coroutine stays suspended"));
}

void AsyncGate::release()
{
    for (;;) {
        LockAwaiter* next = nullptr;
        {
            std::lock_guard lock(m_mutex);
            if (m_waiters.empty()) {
                m_held = false;
                return;
            }
            next = m_waiters.front();
            m_waiters.pop_front();
            next->m_phase = LockAwaiter::Phase::Granted;
        }
        // The slot stays held: it now belongs to `next`, which nobody else can wake.
        const std::coroutine_handle<> awaiting = next->m_awaiting;
        if (next->m_resumer.post([awaiting] { awaiting.resume(); }))
            return;
        diagnosticLog(QStringLiteral("A gate waiter's thread is gone; the slot passes to the next waiter"));
    }
}

} // namespace Corvane::Platform
