/*
 * Runs a callback on a worker thread once a deadline has passed. The public methods change m_due
 * or m_ending under m_mutex and wake run(), which looks at both again after each wake-up.
 */
#include "api/events/XmppReconnector.h"

#include "platform/async/ExceptionText.h"
#include "platform/core/DiagnosticLog.h"

#include <exception>

namespace Corvane::Api::Events {

XmppReconnector::XmppReconnector(std::function<void()> attempt) : m_attempt(std::move(attempt)) {}

XmppReconnector::~XmppReconnector() { stop(); }

void XmppReconnector::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
        m_due.reset();
    }
    m_changed.notify_all();
    // Joined without m_mutex, because run() needs it to see m_ending and leave.
    if (m_thread.joinable())
        m_thread.join();
}

void XmppReconnector::schedule(std::chrono::milliseconds after)
{
    std::lock_guard lock(m_mutex);
    if (m_ending)
        return;
    m_due = std::chrono::steady_clock::now() + after;
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    m_changed.notify_all();
}

void XmppReconnector::cancel()
{
    std::lock_guard lock(m_mutex);
    m_due.reset();
    m_changed.notify_all();
}

void XmppReconnector::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_ending) {
        if (!m_due) {
            m_changed.wait(lock);
            continue;
        }
        if (m_changed.wait_until(lock, *m_due) != std::cv_status::timeout)
            continue;
        // The deadline may have been cleared or moved before the mutex was regained; if it is now
        // later, the loop waits again.
        if (!m_due || std::chrono::steady_clock::now() < *m_due)
            continue;
        // Cleared before the attempt, so that a deadline set by the attempt itself survives.
        m_due.reset();
        lock.unlock();
        try {
            m_attempt();
        } catch (...) {
            Platform::diagnosticLog(QStringLiteral("XMPP: a new connection attempt failed"),
                                    Platform::exceptionText(std::current_exception()));
        }
        lock.lock();
    }
}

} // namespace Corvane::Api::Events
