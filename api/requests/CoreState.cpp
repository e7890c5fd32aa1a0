/*
 * Guards the three strings with one mutex, each call locking for itself.
 */
#include "api/requests/CoreState.h"

namespace Corvane::Api {

QString CoreState::version() const
{
    // The returned copy is made before the lock is released, so a concurrent setVersion cannot
    // change it halfway.
    std::lock_guard lock(m_mutex);
    return m_version;
}

void CoreState::setVersion(const QString& version)
{
    std::lock_guard lock(m_mutex);
    m_version = version;
}

QString CoreState::sessionId() const
{
    std::lock_guard lock(m_mutex);
    return m_sessionId;
}

void CoreState::setSessionId(const QString& sessionId)
{
    std::lock_guard lock(m_mutex);
    m_sessionId = sessionId;
}

QString CoreState::server() const
{
    std::lock_guard lock(m_mutex);
    return m_server;
}

void CoreState::setServer(const QString& server)
{
    std::lock_guard lock(m_mutex);
    m_server = server;
}

} // namespace Corvane::Api
