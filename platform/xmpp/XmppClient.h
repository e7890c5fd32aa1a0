#pragma once

#include "platform/xmpp/XmppClientSettings.h"
#include "platform/xmpp/XmppFailure.h"
#include "platform/xmpp/XmppStanza.h"

#include <QString>

#include <functional>
#include <memory>
#include <thread>

namespace Corvane::Platform {

// One XMPP client connection. Its library loop runs on a thread of its own, and every
// handler is called there. Any method may be called from any thread.
class XmppClient {
public:
    struct Handlers {
        // Logged in with the resource bound; secured tells whether TLS protects the link.
        std::function<void(bool secured)> connected;
        // The connection failed, was lost without being asked to end, or was not logged
        // in within the settings' login time-out.
        std::function<void(XmppFailure failure)> failed;
        // The connection ended; the last notification of a client.
        std::function<void()> disconnected;
        std::function<void(const XmppStanza& stanza)> received;
    };

    XmppClient(XmppClientSettings settings, Handlers handlers);
    // Closes, then waits for the loop unless called on it.
    ~XmppClient();
    XmppClient(const XmppClient&) = delete;
    XmppClient& operator=(const XmppClient&) = delete;

    // Starts the loop and the connection attempt; returns at once. Once only.
    void connect();
    // Asks for the disconnection; the disconnected notification follows.
    void disconnect();
    // Drops the handlers (waiting for one that runs on another thread), then ends the
    // connection and the loop. No handler runs after it returns.
    void close();
    // Queue stanzas that go out from the loop once logged in; a null body sends a
    // message without one.
    void sendMessage(const QString& to, const QString& body);
    void sendPresence(const QString& to);

    bool isSecured() const;
    // The SASL mechanism of the last login; empty before one. The library takes the strongest
    // that the server offers of those it knows.
    QString loginMechanism() const;

    class Loop;

private:
    std::shared_ptr<Loop> m_loop;
    std::thread m_thread;
};

} // namespace Corvane::Platform
