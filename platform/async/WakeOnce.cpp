/*
 * Lets one of several racing parties resume a coroutine. claim() picks the winner, and wake() and
 * suspend() then meet under the mutex, whichever comes first.
 */
#include "platform/async/WakeOnce.h"

#include "platform/async/ResumeScope.h"
#include "platform/core/DiagnosticLog.h"

#include <QThreadPool>

namespace Corvane::Platform {

bool WakeOnce::claim()
{
    std::lock_guard lock(m_mutex);
    if (m_claimed)
        return false;
    m_claimed = true;
    return true;
}

bool WakeOnce::claimed() const
{
    std::lock_guard lock(m_mutex);
    return m_claimed;
}

void WakeOnce::wake(From from)
{
    std::coroutine_handle<> awaiting;
    ThreadResumer resumer;
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock that suspend() takes: either the handle is already stored and is
        // resumed below, or suspend() sees this flag and doesn't suspend.
        m_woken = true;
        awaiting = m_awaiting;
        resumer = m_resumer;
    }
    if (!awaiting)
        return;
    // Captures the handle by value, because the resumed coroutine may destroy this object.
    auto resume = [awaiting] { awaiting.resume(); };
    if (from == From::TimerThread && !resumer.hasEventLoop()) {
        if (QThreadPool* pool = QThreadPool::globalInstance()) {
            pool->start([resumer, resume] {
                // With a scope open here, work that post() can't give to the captured scope is
                // queued on this pool thread.
                ResumeScope::run([&] {
                    if (!resumer.post(resume))
                        diagnosticLog(
                            QStringLiteral("The thread awaiting a timer is gone; its coroutine stays suspended"));
                });
            });
            return;
        }
    }
    if (!resumer.post(resume))
        diagnosticLog(QStringLiteral("The thread awaiting a wake-up is gone; its coroutine stays suspended"));
}

bool WakeOnce::suspend(std::coroutine_handle<> awaiting)
{
    std::lock_guard lock(m_mutex);
    if (m_woken)
        return false;
    m_awaiting = awaiting;
    m_resumer = ThreadResumer::current();
    return true;
}

} // namespace Corvane::Platform
