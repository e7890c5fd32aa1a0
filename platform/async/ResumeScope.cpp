/*
 * Gives a thread a queue for work that must wait until its current entry has returned. run() opens
 * a scope, calls the entry, drains the queue and closes it for good. From then on defer() returns
 * false, and the caller has to run the work some other way.
 */
#include "platform/async/ResumeScope.h"

#include "platform/async/ExceptionText.h"
#include "platform/core/DiagnosticLog.h"

namespace Corvane::Platform {

namespace {

thread_local std::shared_ptr<ResumeScope> t_active;

void runLogged(const std::function<void()>& work)
{
    try {
        work();
    } catch (...) {
        diagnosticLog(
            QStringLiteral("Uncaught exception in background work: %1").arg(exceptionText(std::current_exception())));
    }
}

} // namespace

void ResumeScope::run(const std::function<void()>& entry)
{
    if (t_active) {
        runLogged(entry);
        return;
    }
    auto scope = std::make_shared<ResumeScope>();
    t_active = scope;
    runLogged(entry);
    scope->drain();
    t_active.reset();
}

void ResumeScope::runSoon(std::function<void()> work)
{
    // defer() gets a copy, so work is still whole for run() if the scope refuses it.
    if (t_active && t_active->defer(work))
        return;
    run(work);
}

std::shared_ptr<ResumeScope> ResumeScope::active() { return t_active; }

bool ResumeScope::defer(std::function<void()> work)
{
    std::lock_guard lock(m_mutex);
    if (m_closed)
        return false;
    m_pending.push_back(std::move(work));
    return true;
}

void ResumeScope::drain()
{
    for (;;) {
        std::function<void()> work;
        {
            std::lock_guard lock(m_mutex);
            if (m_pending.empty()) {
                // Closed under the same lock that saw the queue empty, so no work can slip in and
                // be left behind.
                m_closed = true;
                return;
            }
            work = std::move(m_pending.front());
            m_pending.pop_front();
        }
        runLogged(work);
    }
}

} // namespace Corvane::Platform
