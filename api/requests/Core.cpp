#include "api/requests/Core.h"

#include <atomic>
#include <mutex>

namespace Corvane::Api {

namespace {

std::atomic<ICorvaneClient*> g_client{nullptr};
std::mutex g_coreMutex;
QString g_version;
QString g_sessionId;
QString g_server;

QString readCore(const QString& value)
{
    std::lock_guard lock(g_coreMutex);
    return value;
}

void writeCore(QString& target, const QString& value)
{
    std::lock_guard lock(g_coreMutex);
    target = value;
}

} // namespace

ICorvaneClient* Core::CorvaneClient() { return g_client.load(); }
void Core::SetCorvaneClient(ICorvaneClient* client) { g_client.store(client); }

QString Core::CorvaneVersion() { return readCore(g_version); }
void Core::SetCorvaneVersion(const QString& version) { writeCore(g_version, version); }

QString Core::SessionID() { return readCore(g_sessionId); }
void Core::SetSessionID(const QString& sessionId) { writeCore(g_sessionId, sessionId); }

QString Core::CorvaneServer() { return readCore(g_server); }
void Core::SetCorvaneServer(const QString& server) { writeCore(g_server, server); }

} // namespace Corvane::Api
