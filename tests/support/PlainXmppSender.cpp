/*
 * Speaks just enough XMPP by hand, over a blocking socket, to log in and send chat messages.
 * login() must succeed before deliver(): it connects, opens a stream, authenticates, opens a
 * second stream and binds a resource. These steps share one receive buffer, which is cleared
 * before each request so that a marker left from an earlier answer cannot end the next wait.
 */
#include "tests/support/PlainXmppSender.h"

#include <QHostAddress>

namespace Corvane::Tests {

namespace {

constexpr int kWaitMs = 10000;

QByteArray escaped(const QString& text) { return text.toHtmlEscaped().toUtf8(); }

} // namespace

bool PlainXmppSender::readUntil(const QByteArray& marker)
{
    // The whole buffer is searched, so a marker split over two reads is still found. A failure
    // marker ends the wait early; otherwise kWaitMs limits each silence, not the total time.
    while (!m_received.contains(marker)) {
        if (m_received.contains("<failure") || m_received.contains("<stream:error")
            || !m_socket.waitForReadyRead(kWaitMs))
            return false;
        m_received += m_socket.readAll();
    }
    return true;
}

bool PlainXmppSender::openStream()
{
    m_received.clear();
    m_socket.write("<?xml version='1.0'?><stream:stream to='" + escaped(m_domain)
                   + "' xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>");
    return readUntil("</stream:features>");
}

bool PlainXmppSender::login(const QString& user, const QString& password, QString* error)
{
    m_socket.connectToHost(QHostAddress::LocalHost, m_port);
    if (!m_socket.waitForConnected(kWaitMs)) {
        *error = QStringLiteral("no connection: ") + m_socket.errorString();
        return false;
    }
    if (!openStream()) {
        *error = QStringLiteral("no stream features: ") + QString::fromUtf8(m_received);
        return false;
    }
    // SASL PLAIN puts a NUL byte before the user and before the password; the authorization
    // identity in front stays empty. User ann with password pw gives NUL ann NUL pw, before
    // Base64.
    const QByteArray credentials = QByteArray(1, '\0') + user.toUtf8() + QByteArray(1, '\0') + password.toUtf8();
    m_received.clear();
    m_socket.write("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>" + credentials.toBase64()
                   + "</auth>");
    if (!readUntil("<success")) {
        *error = QStringLiteral("login refused: ") + QString::fromUtf8(m_received);
        return false;
    }
    // XMPP starts a new stream after authentication, and only its features offer the resource
    // binding.
    if (!openStream()) {
        *error = QStringLiteral("no stream after the login: ") + QString::fromUtf8(m_received);
        return false;
    }
    m_received.clear();
    m_socket.write("<iq type='set' id='bind1'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'>"
                   "<resource>sender</resource></bind></iq>");
    const bool bound = readUntil("</iq>")
        && (m_received.contains("type='result'") || m_received.contains("type=\"result\""));
    if (!bound) {
        *error = QStringLiteral("no resource: ") + QString::fromUtf8(m_received);
        return false;
    }
    return true;
}

bool PlainXmppSender::deliver(const QString& to, const QString& body)
{
    const QByteArray id = "m" + QByteArray::number(++m_nextId);
    m_received.clear();
    m_socket.write("<message to='" + escaped(to) + "' type='chat' id='" + id + "'><body>" + escaped(body)
                   + "</body></message>");
    // A false result with nothing left to write means the data had already gone, so only unsent
    // bytes count as a failure.
    if (!m_socket.waitForBytesWritten(kWaitMs) && m_socket.bytesToWrite() > 0)
        return false;
    // A bounce comes back at once over loopback; silence for a second means it was taken.
    while (m_socket.waitForReadyRead(1000)) {
        m_received += m_socket.readAll();
        if (m_received.contains("id='" + id + "'") && m_received.contains("type='error'"))
            return false;
    }
    return m_socket.state() == QAbstractSocket::ConnectedState;
}

} // namespace Corvane::Tests
