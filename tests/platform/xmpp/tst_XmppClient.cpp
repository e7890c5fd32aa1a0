/*
 * Checks how the client reports the course of a login, using a bare TCP server that stalls at
 * chosen points and a real Prosody server for the successful case. The client's handlers run on
 * its loop thread and write into an Outcome, which the test thread polls while its own event loop
 * keeps the fake server going. A stalled login must give one failure followed by one
 * disconnection, whereas a completed login must outlast the login deadline and end without a
 * failure.
 */
#include "platform/xmpp/XmppClient.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/ProsodyServer.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <atomic>
#include <memory>
#include <mutex>

using Corvane::Platform::XmppClient;
using Corvane::Platform::XmppClientSettings;
using Corvane::Platform::XmppFailure;
using Corvane::Platform::XmppStanza;
using Corvane::Tests::ProsodyServer;

namespace {

// The Prosody test registers this same account in two parts, app and corvane.test, so all three
// strings must change together.
const QString Jid = QStringLiteral("app@corvane.test");
const QString Password = QStringLiteral("s3ss10n-id");

// What the handlers of one client saw, counted on the loop thread.
struct Outcome {
    std::atomic<int> connected{0};
    std::atomic<int> failed{0};
    std::atomic<int> disconnected{0};
    // Failures reported when the disconnection came.
    std::atomic<int> failedBeforeDisconnected{-1};
    // Starts with a value other than the one the stalled login expects, so that check cannot pass
    // unless the handler ran.
    std::atomic<XmppFailure> lastFailure{XmppFailure::Lost};
    // Guards bodies, which the loop thread appends to while the test thread searches it.
    std::mutex mutex;
    QStringList bodies;

    // The handlers capture this, so the Outcome must outlive the client that holds them. Both
    // tests declare it first, which destroys it last.
    XmppClient::Handlers handlers()
    {
        XmppClient::Handlers handlers;
        handlers.connected = [this](bool) { ++connected; };
        handlers.failed = [this](XmppFailure failure) {
            // Stored before the count goes up, so a thread that sees the new count also sees its
            // reason.
            lastFailure = failure;
            ++failed;
        };
        handlers.disconnected = [this] {
            // Keeps the failure count as it stood at this moment, which lets the test check order
            // as well as totals: 1 means the failure came first, 0 that it came too late, and -1
            // that no disconnection was seen.
            failedBeforeDisconnected = failed.load();
            ++disconnected;
        };
        handlers.received = [this](const XmppStanza& stanza) {
            if (!stanza.isMessage())
                return;
            std::lock_guard lock(mutex);
            bodies.append(stanza.body());
        };
        return handlers;
    }

    bool hasBody(const QString& body)
    {
        std::lock_guard lock(mutex);
        return bodies.contains(body);
    }
};

XmppClientSettings settingsFor(quint16 port, int loginTimeoutMs)
{
    XmppClientSettings settings;
    settings.jid = Jid;
    settings.password = Password;
    settings.serverAddress = QStringLiteral("127.0.0.1");
    settings.port = port;
    settings.loginTimeoutMs = loginTimeoutMs;
    return settings;
}

} // namespace

class TestXmppClient : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stalledLoginFails_data()
    {
        // Each row lets the login get one step further before the server goes silent, so the
        // deadline has to cover every one of these stages and not just the connection.
        QTest::addColumn<QByteArray>("greeting");
        QTest::newRow("server accepts and never answers") << QByteArray();
        const QByteArray opening("<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                                 "xmlns:stream='http://etherx.jabber.org/streams' id='x' from='localhost' "
                                 "version='1.0'>");
        QTest::newRow("server opens the stream, then stalls") << opening;
        QTest::newRow("server offers a login, then never answers it") << opening
                + "<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>"
                  "<mechanism>PLAIN</mechanism></mechanisms></stream:features>";
    }

    void stalledLoginFails()
    {
        QFETCH(QByteArray, greeting);
        QTcpServer server;
        // Port 0 lets the system pick a free port, which serverPort() passes on to the client
        // below.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        // The server owns the accepted socket. QPointer turns null if that socket is deleted, so
        // the check below also catches a client that never connected.
        QPointer<QTcpSocket> peer;
        connect(&server, &QTcpServer::newConnection, this, [&] {
            peer = server.nextPendingConnection();
            if (!greeting.isEmpty())
                peer->write(greeting);
        });

        Outcome outcome;
        auto client = std::make_unique<XmppClient>(settingsFor(server.serverPort(), 300), outcome.handlers());
        client->connect();
        // Well short of the library's own wait for stream features.
        QTRY_VERIFY_WITH_TIMEOUT(outcome.disconnected > 0, 10000);
        QVERIFY(peer);
        // The client leaves no half-open login behind.
        QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
        // Destroying the client first lets the exact counts below include anything it reports
        // while shutting down.
        client.reset();
        QCOMPARE(int(outcome.failed), 1);
        QCOMPARE(outcome.lastFailure.load(), XmppFailure::NotLoggedIn);
        QCOMPARE(int(outcome.failedBeforeDisconnected), 1);
        QCOMPARE(int(outcome.disconnected), 1);
        QCOMPARE(int(outcome.connected), 0);
    }

    void loggedInClientOutlivesTheDeadline()
    {
        if (!ProsodyServer::toolsPresent())
            QSKIP("prosody is not installed");
        ProsodyServer prosody(ProsodyServer::Options{});
        QString error;
        QVERIFY2(prosody.registerUser(QStringLiteral("app"), QStringLiteral("corvane.test"), Password, &error),
                 qPrintable(error));
        QVERIFY2(prosody.start(&error), qPrintable(error));

        constexpr int LoginTimeoutMs = 2000;
        Outcome outcome;
        XmppClient client(settingsFor(prosody.port(), LoginTimeoutMs), outcome.handlers());
        // Started before the client's own deadline, so it runs out after it.
        const QDeadlineTimer pastDeadline(LoginTimeoutMs + 500);
        client.connect();
        QTRY_VERIFY_WITH_TIMEOUT(outcome.connected > 0, 20000);
        // The timer runs for 2500 ms against a login deadline of 2000 ms, so once it expires a
        // deadline that had not been cancelled at login would already have struck.
        QTRY_VERIFY_WITH_TIMEOUT(pastDeadline.hasExpired(), LoginTimeoutMs + 5000);

        // The message goes to the client's own address and comes back through the server, which
        // proves that the session still works in both directions.
        client.sendMessage(Jid, QStringLiteral("after the deadline"));
        QTRY_VERIFY_WITH_TIMEOUT(outcome.hasBody(QStringLiteral("after the deadline")), 10000);
        QCOMPARE(int(outcome.failed), 0);
        QCOMPARE(int(outcome.disconnected), 0);

        client.disconnect();
        QTRY_VERIFY_WITH_TIMEOUT(outcome.disconnected > 0, 10000);
        // A disconnection that was asked for is reported as such and does not count as a failure.
        QCOMPARE(int(outcome.failed), 0);
    }
};

CORVANE_TEST_MAIN(TestXmppClient)
#include "tst_XmppClient.moc"
