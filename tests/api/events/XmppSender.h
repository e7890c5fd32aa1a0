/*
 * Logs an XMPP client in to the test server on the loopback address as soon as it is constructed;
 * the login completes later, so callers poll isConnected() before they send through client().
 */
#pragma once

#include "platform/xmpp/XmppClient.h"
#include "tests/support/ProsodyServer.h"

#include <QString>

#include <atomic>
#include <memory>

namespace Corvane::Tests {

// A message sender logged in to a test server, as the event server would be.
class XmppSender {
public:
    XmppSender(const ProsodyServer& server, const QString& jid, const QString& password, const QString& caFile = {})
    {
        Platform::XmppClientSettings settings;
        settings.jid = jid;
        settings.password = password;
        settings.serverAddress = QStringLiteral("127.0.0.1");
        settings.port = server.port();
        settings.caFile = caFile;
        Platform::XmppClient::Handlers handlers;
        handlers.connected = [this](bool) { m_connected = true; };
        m_client = std::make_unique<Platform::XmppClient>(settings, handlers);
        m_client->connect();
    }

    bool isConnected() const { return m_connected; }
    Platform::XmppClient& client() { return *m_client; }

private:
    std::atomic<bool> m_connected{false};
    // Declared after m_connected, so the flag that the callback writes still exists while the
    // client is being destroyed.
    std::unique_ptr<Platform::XmppClient> m_client;
};

} // namespace Corvane::Tests
