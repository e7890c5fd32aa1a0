#pragma once

#include <QString>

#include <atomic>
#include <mutex>

namespace Corvane::Api {

class ICorvaneClient;

// The values behind Core's static names: the UI callback, the app version, the session and
// the server. One per app services object.
class CoreState {
public:
    ICorvaneClient* client() const { return m_client.load(); }
    void setClient(ICorvaneClient* client) { m_client.store(client); }

    QString version() const;
    void setVersion(const QString& version);
    QString sessionId() const;
    void setSessionId(const QString& sessionId);
    QString server() const;
    void setServer(const QString& server);

private:
    std::atomic<ICorvaneClient*> m_client{nullptr};
    mutable std::mutex m_mutex;
    QString m_version;
    QString m_sessionId;
    QString m_server;
};

} // namespace Corvane::Api
