#include "platform/async/AsyncGate.h"

#include "platform/core/DiagnosticLog.h"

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

AsyncGate::Guard::~Guard()
{
    release();
}

void AsyncGate::Guard::release()
{
    if (AsyncGate* gate = std::exchange(m_gate, nullptr))
        gate->release();
}

bool AsyncGate::LockAwaiter::await_suspend(std::coroutine_handle<> awaiting)
{
    std::lock_guard lock(m_gate->m_mutex);
    if (!m_gate->m_held) {
        m_gate->m_held = true;
        return false;
    }
    m_awaiting = awaiting;
    m_resumer = ThreadResumer::current();
    m_gate->m_waiters.push_back(this);
    return true;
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
        }
        // The slot stays held: it now belongs to `next`, which nobody else can wake.
        const std::coroutine_handle<> awaiting = next->m_awaiting;
        if (next->m_resumer.post([awaiting] { awaiting.resume(); }))
            return;
        diagnosticLog(QStringLiteral("A gate waiter's thread is gone; the slot passes to the next waiter"));
    }
}

} // namespace Corvane::Platform
