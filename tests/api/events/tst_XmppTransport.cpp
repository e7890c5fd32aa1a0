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
using Corvane::Tests::ProsodyServer;
using Corvane::Tests::TestCertificate;

namespace {

const QString Password = QStringLiteral("s3ss10n-id");

enum class Peer { Plain, Tls };

// How one login attempt ended.
struct Outcome {
    std::atomic<bool> connected{false};
    std::atomic<bool> secured{false};
    std::atomic<bool> failed{false};
    std::atomic<bool> disconnected{false};
};

} // namespace

Q_DECLARE_METATYPE(Peer)

class TestXmppTransport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!ProsodyServer::toolsPresent())
            QSKIP("prosody is not installed");
        QVERIFY(m_dir.isValid());
        QVERIFY(m_certificate.make(m_dir.path(), QStringLiteral("DNS:corvane.test")));
        QString error;

        // Neither PLAIN over an open link nor TLS: only a SCRAM login can succeed.
        m_plain = std::make_unique<ProsodyServer>(ProsodyServer::Options{});
        QVERIFY2(m_plain->registerUser(QStringLiteral("app"), QStringLiteral("corvane.test"), Password, &error),
                 qPrintable(error));
        QVERIFY2(m_plain->start(&error), qPrintable(error));

        ProsodyServer::Options tls;
        tls.hosts = {QStringLiteral("corvane.test"), QStringLiteral("unnamed.test")};
        tls.certificateFile = m_certificate.certificateFile;
        tls.keyFile = m_certificate.keyFile;
        m_tls = std::make_unique<ProsodyServer>(tls);
        for (const QString& host : tls.hosts)
            QVERIFY2(m_tls->registerUser(QStringLiteral("app"), host, Password, &error), qPrintable(error));
        QVERIFY2(m_tls->start(&error), qPrintable(error));
    }

    void cleanupTestCase()
    {
        m_plain.reset();
        m_tls.reset();
    }

    void login_data()
    {
        QTest::addColumn<Peer>("peer");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("allowUnencrypted");
        QTest::addColumn<bool>("withTestCa");
        QTest::addColumn<bool>("connects");
        QTest::newRow("no TLS on offer: SCRAM over the open link")
            << Peer::Plain << QStringLiteral("corvane.test") << true << false << true;
        QTest::newRow("no TLS on offer, unencrypted forbidden: refused")
            << Peer::Plain << QStringLiteral("corvane.test") << false << false << false;
        QTest::newRow("STARTTLS with the test CA")
            << Peer::Tls << QStringLiteral("corvane.test") << true << true << true;
        QTest::newRow("STARTTLS with the test CA, unencrypted forbidden")
            << Peer::Tls << QStringLiteral("corvane.test") << false << true << true;
        QTest::newRow("STARTTLS, certificate of an unknown CA: refused")
            << Peer::Tls << QStringLiteral("corvane.test") << true << false << false;
        QTest::newRow("STARTTLS, certificate for another name: refused")
            << Peer::Tls << QStringLiteral("unnamed.test") << true << true << false;
    }

    void login()
    {
        QFETCH(Peer, peer);
        QFETCH(QString, host);
        QFETCH(bool, allowUnencrypted);
        QFETCH(bool, withTestCa);
        QFETCH(bool, connects);
        const ProsodyServer& server = peer == Peer::Tls ? *m_tls : *m_plain;
        XmppClientSettings settings;
        settings.jid = QStringLiteral("app@") + host;
        settings.password = Password;
        settings.serverAddress = QStringLiteral("127.0.0.1");
        settings.port = server.port();
        settings.allowUnencrypted = allowUnencrypted;
        if (withTestCa)
            settings.caFile = m_certificate.certificateFile;

        auto outcome = std::make_shared<Outcome>();
        XmppClient::Handlers handlers;
        handlers.connected = [outcome](bool secured) {
            outcome->secured = secured;
            outcome->connected = true;
        };
        handlers.failed = [outcome] { outcome->failed = true; };
        handlers.disconnected = [outcome] { outcome->disconnected = true; };
        XmppClient client(settings, handlers);
        client.connect();
        if (connects) {
            QTRY_VERIFY_WITH_TIMEOUT(outcome->connected, 20000);
            QCOMPARE(bool(outcome->secured), peer == Peer::Tls);
            QCOMPARE(client.isSecured(), peer == Peer::Tls);
            client.disconnect();
            QTRY_VERIFY_WITH_TIMEOUT(outcome->disconnected, 10000);
            QVERIFY(!outcome->failed);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(outcome->disconnected, 20000);
            QVERIFY(outcome->failed);
            QVERIFY(!outcome->connected);
        }
    }

    void noHandlerRunsAfterClose()
    {
        auto outcome = std::make_shared<Outcome>();
        XmppClientSettings settings;
        settings.jid = QStringLiteral("app@corvane.test");
        settings.password = Password;
        settings.serverAddress = QStringLiteral("127.0.0.1");
        settings.port = m_plain->port();
        XmppClient::Handlers handlers;
        handlers.connected = [outcome](bool) { outcome->connected = true; };
        handlers.disconnected = [outcome] { outcome->disconnected = true; };
        auto client = std::make_unique<XmppClient>(settings, handlers);
        client->connect();
        QTRY_VERIFY_WITH_TIMEOUT(outcome->connected, 20000);
        client->close();
        // The loop ends with the disconnection, which nobody hears of any more.
        client.reset();
        QVERIFY(!outcome->disconnected);
    }

private:
    QTemporaryDir m_dir;
    TestCertificate m_certificate;
    std::unique_ptr<ProsodyServer> m_plain;
    std::unique_ptr<ProsodyServer> m_tls;
};

CORVANE_TEST_MAIN(TestXmppTransport)
#include "tst_XmppTransport.moc"
