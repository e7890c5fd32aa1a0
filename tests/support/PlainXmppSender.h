#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpSocket>

namespace Corvane::Tests {

// A bare XMPP client for tests that link no app library: logs in with SASL PLAIN over an
// unencrypted loopback link (the test server must allow it), binds a resource and sends
// messages. Blocking, for a test's own thread.
class PlainXmppSender {
public:
    PlainXmppSender(QString domain, quint16 port) : m_domain(std::move(domain)), m_port(port) {}

    // False, with the reason in *error, when the server did not take the login.
    bool login(const QString& user, const QString& password, QString* error);
    // Sends a chat message whose body is the text (XML-escaped) and waits a moment for the
    // server to bounce it; false when it did (the receiver is not online) or the link failed.
    bool deliver(const QString& to, const QString& body);

private:
    bool openStream();
    // Reads until the text holds marker; false on a time-out or a closed link.
    bool readUntil(const QByteArray& marker);

    const QString m_domain;
    const quint16 m_port;
    QTcpSocket m_socket;
    QByteArray m_received;
    int m_nextId = 0;
};

} // namespace Corvane::Tests
