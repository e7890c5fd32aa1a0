/*
 * Logs an XMPP client in to real prosody servers on the loopback address and checks how each
 * attempt ends. Two servers live for the whole run, one without TLS and one with a test
 * certificate; the mechanism cases start a server of their own, because there the server's offer
 * is what varies. The client reports through handlers, which write into a shared Outcome that the
 * test polls while its event loop runs. Accounts are registered before a server is started, and
 * without prosody everything is skipped.
 */
#include "platform/xmpp/XmppClient.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/ProsodyServer.h"
#include "tests/support/TestCertificate.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

using Corvane::Platform::XmppClient;
using Corvane::Platform::XmppClientSettings;
using Corvane::Platform::XmppFailure;
using Corvane::Tests::ProsodyServer;
using Corvane::Tests::TestCertificate;

namespace {

const QString Password = QStringLiteral("s3ss10n-id");

// Which of the two long-lived servers a login row is aimed at; it also decides whether the link
// must end up secured.
enum class Peer { Plain, Tls };

// How one login attempt ended.
struct Outcome {
    // The handlers may write these from another thread than the one that polls them, hence the
    // atomics.
    std::atomic<bool> connected{false};
    std::atomic<bool> secured{false};
    std::atomic<bool> failed{false};
    // Means something only once failed is true. Lost is just the starting value, and rows that
    // expect a connection carry it as filler.
    std::atomic<XmppFailure> failure{XmppFailure::Lost};
    std::atomic<bool> disconnected{false};
};

// The server address is set apart from the JID, so made-up domains such as corvane.test need no
// DNS. The domain still matters: it is the name the certificate has to match. What is not set here
// keeps its default, including allowUnencrypted and caFile.
XmppClientSettings loopbackLogin(const ProsodyServer& server, const QString& host, const QString& password)
{
    XmppClientSettings settings;
    settings.jid = QStringLiteral("app@") + host;
    settings.password = password;
    settings.serverAddress = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    return settings;
}

} // namespace

// Lets QTest columns carry the two enums as QVariant values. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Peer)
Q_DECLARE_METATYPE(XmppFailure)

class TestXmppTransport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A skip here skips every test of the class and leaves both server pointers null, which
        // cleanupTestCase copes with.
        if (!ProsodyServer::toolsPresent())
            QSKIP("prosody is not installed");
        QVERIFY(m_dir.isValid());
        // The certificate names corvane.test alone. The TLS server presents it, and the client is
        // given the same file as its CA.
        QVERIFY(m_certificate.make(m_dir.path(), QStringLiteral("DNS:corvane.test")));
        QString error;

        // Neither PLAIN over an open link nor TLS: only a SCRAM login can succeed.
        m_plain = std::make_unique<ProsodyServer>(ProsodyServer::Options{});
        QVERIFY2(m_plain->registerUser(QStringLiteral("app"), QStringLiteral("corvane.test"), Password, &error),
                 qPrintable(error));
        QVERIFY2(m_plain->start(&error), qPrintable(error));

        ProsodyServer::Options tls;
        // Both hosts are served with the one certificate, so a login at unnamed.test meets a
        // certificate for another name.
        tls.hosts = {QStringLiteral("corvane.test"), QStringLiteral("unnamed.test")};
        tls.certificateFile = m_certificate.certificateFile;
        tls.keyFile = m_certificate.keyFile;
        m_tls = std::make_unique<ProsodyServer>(tls);
        // The account exists on both hosts; otherwise the row with the wrong certificate name
        // could fail for want of a user.
        for (const QString& host : tls.hosts)
            QVERIFY2(m_tls->registerUser(QStringLiteral("app"), host, Password, &error), qPrintable(error));
        QVERIFY2(m_tls->start(&error), qPrintable(error));
    }

    void cleanupTestCase()
    {
        // The servers go while m_dir, which holds the certificate and key files, still exists.
        m_plain.reset();
        m_tls.reset();
    }

    void login_data()
    {
        QTest::addColumn<Peer>("peer");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("allowUnencrypted");
        QTest::addColumn<bool>("withTestCa");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("connects");
        QTest::addColumn<XmppFailure>("failure");
        const QString corvane = QStringLiteral("corvane.test");
        QTest::newRow("no TLS on offer: SCRAM over the open link")
            << Peer::Plain << corvane << true << false << Password << true << XmppFailure::Lost;
        // Differs from the row above only in allowUnencrypted, so that setting alone turns a login
        // into NotLoggedIn.
        QTest::newRow("no TLS on offer, unencrypted forbidden: no login")
            << Peer::Plain << corvane << false << false << Password << false << XmppFailure::NotLoggedIn;
        QTest::newRow("STARTTLS with the test CA")
            << Peer::Tls << corvane << true << true << Password << true << XmppFailure::Lost;
        QTest::newRow("STARTTLS with the test CA, unencrypted forbidden")
            << Peer::Tls << corvane << false << true << Password << true << XmppFailure::Lost;
        // Unencrypted links are allowed and the password is right, yet there must be no login: a
        // failed certificate check must not fall back to the open link.
        QTest::newRow("STARTTLS, certificate of an unknown CA: no login")
            << Peer::Tls << corvane << true << false << Password << false << XmppFailure::NotLoggedIn;
        QTest::newRow("STARTTLS, certificate for another name: no login")
            << Peer::Tls << QStringLiteral("unnamed.test") << true << true << Password << false
            << XmppFailure::NotLoggedIn;
        // LoginRefused is kept for a server that turned the password down; the rows that stop
        // before that point expect NotLoggedIn.
        QTest::newRow("wrong password over the open link: refused")
            << Peer::Plain << corvane << true << false << QStringLiteral("wrong") << false << XmppFailure::LoginRefused;
        QTest::newRow("wrong password over STARTTLS: refused")
            << Peer::Tls << corvane << true << true << QStringLiteral("wrong") << false << XmppFailure::LoginRefused;
    }

    void login()
    {
        QFETCH(Peer, peer);
        QFETCH(QString, host);
        QFETCH(bool, allowUnencrypted);
        QFETCH(bool, withTestCa);
        QFETCH(QString, password);
        QFETCH(bool, connects);
        QFETCH(XmppFailure, failure);
        const ProsodyServer& server = peer == Peer::Tls ? *m_tls : *m_plain;
        XmppClientSettings settings = loopbackLogin(server, host, password);
        settings.allowUnencrypted = allowUnencrypted;
        if (withTestCa)
            settings.caFile = m_certificate.certificateFile;

        // Each handler holds its own reference, so a late call still finds a live Outcome even
        // after a failed check has left this function.
        auto outcome = std::make_shared<Outcome>();
        XmppClient::Handlers handlers;
        handlers.connected = [outcome](bool secured) {
            // Stored before connected, because the test waits for connected and then reads secured
            // at once. The failed handler keeps the same order with failure.
            outcome->secured = secured;
            outcome->connected = true;
        };
        handlers.failed = [outcome](XmppFailure kind) {
            outcome->failure = kind;
            outcome->failed = true;
        };
        handlers.disconnected = [outcome] { outcome->disconnected = true; };
        XmppClient client(settings, handlers);
        client.connect();
        if (connects) {
            QTRY_VERIFY_WITH_TIMEOUT(outcome->connected, 20000);
            QCOMPARE(bool(outcome->secured), peer == Peer::Tls);
            QCOMPARE(client.isSecured(), peer == Peer::Tls);
            client.disconnect();
            QTRY_VERIFY_WITH_TIMEOUT(outcome->disconnected, 10000);
            // A disconnection the caller asked for must not be reported as a failure.
            QVERIFY(!outcome->failed);
        } else {
            // Waits for the disconnection, not for the failure: a failed login must raise both,
            // and the failure has to be there by the time the disconnection is.
            QTRY_VERIFY_WITH_TIMEOUT(outcome->disconnected, 20000);
            QVERIFY(outcome->failed);
            QCOMPARE(outcome->failure.load(), failure);
            QVERIFY(!outcome->connected);
            QVERIFY(client.loginMechanism().isEmpty());
        }
    }

    // The library has no setting for the mechanisms: of PLAIN, DIGEST-MD5 and the SCRAM family
    // it takes the strongest that the server offers.
    void strongestOfferedMechanism_data()
    {
        // The disabled column lists what the server withholds; an empty list leaves it offering
        // everything.
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<QString>("mechanism");
        QTest::newRow("PLAIN alone") << QStringList{QStringLiteral("SCRAM-SHA-1"), QStringLiteral("SCRAM-SHA-256")}
                                     << QStringLiteral("PLAIN");
        QTest::newRow("SCRAM-SHA-1 over PLAIN")
            << QStringList{QStringLiteral("SCRAM-SHA-256")} << QStringLiteral("SCRAM-SHA-1");
        QTest::newRow("SCRAM-SHA-256 over SCRAM-SHA-1 and PLAIN") << QStringList{} << QStringLiteral("SCRAM-SHA-256");
    }

    void strongestOfferedMechanism()
    {
        QFETCH(QStringList, disabled);
        QFETCH(QString, mechanism);
        ProsodyServer::Options options;
        // Without this the row that leaves PLAIN alone would have nothing to log in with, as the
        // link has no TLS.
        options.allowUnencryptedPlainAuth = true;
        options.disabledSaslMechanisms = disabled;
        ProsodyServer server(options);
        QString error;
        QVERIFY2(server.registerUser(QStringLiteral("app"), QStringLiteral("corvane.test"), Password, &error),
                 qPrintable(error));
        QVERIFY2(server.start(&error), qPrintable(error));
        auto outcome = std::make_shared<Outcome>();
        XmppClient::Handlers handlers;
        handlers.connected = [outcome](bool) { outcome->connected = true; };
        handlers.failed = [outcome](XmppFailure) { outcome->failed = true; };
        XmppClient client(loopbackLogin(server, QStringLiteral("corvane.test"), Password), handlers);
        client.connect();
        // Waiting for either result lets a refused login fail on the next line instead of after 20
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(outcome->connected || outcome->failed, 20000);
        QVERIFY(outcome->connected);
        QCOMPARE(client.loginMechanism(), mechanism);
    }

    void noHandlerRunsAfterClose()
    {
        auto outcome = std::make_shared<Outcome>();
        const XmppClientSettings settings = loopbackLogin(*m_plain, QStringLiteral("corvane.test"), Password);
        XmppClient::Handlers handlers;
        handlers.connected = [outcome](bool) { outcome->connected = true; };
        handlers.disconnected = [outcome] { outcome->disconnected = true; };
        // Held by pointer so that the client can be destroyed before the last check.
        auto client = std::make_unique<XmppClient>(settings, handlers);
        client->connect();
        QTRY_VERIFY_WITH_TIMEOUT(outcome->connected, 20000);
        // Unlike disconnect(), which the login test expects to be followed by the disconnected
        // handler, close() must silence it.
        client->close();
        // The loop ends with the disconnection, which nobody hears of any more.
        client.reset();
        QVERIFY(!outcome->disconnected);
    }

private:
    // Declared first and so destroyed last, after the servers that use the files in it.
    QTemporaryDir m_dir;
    TestCertificate m_certificate;
    std::unique_ptr<ProsodyServer> m_plain;
    std::unique_ptr<ProsodyServer> m_tls;
};

CORVANE_TEST_MAIN(TestXmppTransport)
#include "tst_XmppTransport.moc"
