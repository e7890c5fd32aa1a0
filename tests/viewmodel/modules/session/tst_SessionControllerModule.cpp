/*
 * Runs session starts of SessionControllerModule against local peers and checks the outcome, the
 * requests sent and what is left in settings, keyring and logs. A start looks up the country, asks
 * the discovery server for API servers and sends "session/new" to them in turn. The cases script
 * those answers per server with script(), and answerSession() plays them back by host name. One
 * TLS server acts as the discovery server and as the API servers a, b and c, while the geo lookup
 * has a server of its own. The keyring and the XMPP server are optional, and cases that need them
 * are skipped without them.
 */
#include "api/events/XmppManager.h"
#include "api/requests/Connector.h"
#include "api/requests/Core.h"
#include "api/requests/ICorvaneClient.h"
#include "common/device/Localization.h"
#include "common/settings/LocalSettings.h"
#include "platform/auth/SecretStore.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/PlainXmppSender.h"
#include "tests/support/ProsodyServer.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/TestKeyring.h"
#include "tests/support/TestCertificate.h"
#include "viewmodel/modules/session/SessionControllerModule.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

using namespace Corvane;
using Api::Requests::Connector;
using Common::LocalSettings;
using Common::SignInTypeResult;
using Tests::HttpTestRequest;
using Tests::HttpTestRoute;
using ViewModel::Modules::Session::SessionControllerModule;

// Set before main() runs, so settings, logs and the keyring's run directory land in the temporary
// home.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The UI callback of the main page, as far as a session start uses it.
class RecordingClient final : public Api::ICorvaneClient {
public:
    // Kept in call order, since the cases check which call came first, which came last and how
    // often one was made.
    QStringList calls;

    void UpdateSessionUI(const QString& username, const QString&,
                         const std::shared_ptr<Types::Session::SessionDataModel>&) override
    {
        calls << QStringLiteral("UpdateSessionUI ") + username;
    }
    void BlockUI(const QString& message) override { calls << QStringLiteral("BlockUI ") + message; }
    void UnblockUI() override { calls << QStringLiteral("UnblockUI"); }
    // This and the prompts below finish at once with an empty or false result, so a start cannot
    // hang waiting for a user.
    QCoro::Task<> ShowWindowsLibraryError() override { co_return; }
    QCoro::Task<QString> PromptPasswordInput(const QString&, const QString&) override { co_return QString(); }
    QCoro::Task<QString> PromptInput(const QString&, const QString&) override { co_return QString(); }
    QCoro::Task<QString> PromptMessage(const QString&, const QString&) override { co_return QString(); }
    QCoro::Task<bool> StartCorvane(Common::AppStartTrigger, bool, const QString&, const QString&,
                                   std::optional<Common::ActivePageName>) override
    {
        co_return false;
    }
};

// Also serves as a search text: the cases look for it in log lines and in the settings file, where
// it must not turn up.
const QByteArray g_sessionId = "S3cr3tSess10n";
// The .invalid domain is reserved and never resolves, so a session for this JID cannot reach a
// real XMPP server.
const QByteArray g_jid = "listener@xmpp.invalid";
// The account on the XMPP server of the login case; its password is the session id.
const QString g_xmppDomain = QStringLiteral("corvane.test");
const QByteArray g_xmppJid = "listener@corvane.test";
// Belongs to the second account, "server", which sends the event to the listener.
const QString g_pushPassword = QStringLiteral("push-pw");

// The answers of "session/new" by kind: none (an empty body), a session for the JID, a
// refusal of the credentials (7) and another error (3).
QByteArray sessionAnswer(const QString& kind, const QByteArray& jid = g_jid)
{
    // The text of the "facebook" object matters to the character: authType() finds and replaces
    // exactly this piece.
    if (kind == u"accept")
        return R"({"description":"","erroraction":"","errorno":0,"facebook":{"name":"","permanent":false,"uid":""},)"
               R"("isSessionReal":true,"jid":")"
            + jid + R"(","session_id":")" + g_sessionId + R"(","timeout":300,"type":"session"})";
    // The error number decides what follows: 7 clears the credentials and starts again
    // anonymously, while 3 in the other error moves on to the next server.
    if (kind == u"refuse")
        return R"({"description":"authentication failed","erroraction":"","errorno":7,"type":"error"})";
    if (kind == u"error")
        return R"({"description":"busy","erroraction":"","errorno":3,"type":"error"})";
    // "none" ends here, and so does the empty kind of a server that has no script.
    return {};
}

} // namespace

class TestSessionControllerModule : public QObject {
    Q_OBJECT

    Tests::HttpTestServer m_api;
    Tests::TestKeyring m_keyring;
    // Stays false unless the keyring came up and the shared secret store reports itself
    // persistent; the two keyring cases read it to decide whether to run.
    bool m_keyringRuns = false;
    Tests::FakeCatalogueServer m_geo;
    QTemporaryDir m_certificates;
    // Registered with the API core by address, so cleanupTestCase() has to withdraw it before this
    // object goes.
    RecordingClient m_client;
    // Guards the script, the raw body and the JID below, which the test case writes and the
    // server's request handler reads and consumes.
    mutable QMutex m_scriptMutex;
    // The key is the first label of the host name, such as "a"; the value holds the answers still
    // to come.
    QHash<QString, QStringList> m_script;
    QByteArray m_raw;
    QByteArray m_jid = g_jid;
    // Null when the prosody tools are missing; when set, the server is running and has both
    // accounts.
    std::unique_ptr<Tests::ProsodyServer> m_prosody;

    QString host(const QString& name) const
    {
        // The port is known only once m_api has started, so this must not be used before that. For
        // "a" it gives "a.test.com:" followed by the port.
        return name + QStringLiteral(".test.com:") + QString::number(m_api.port());
    }

    // What each API server answers to "session/new", in turn (the last answer repeats), and the
    // servers discovery names.
    void script(const QHash<QString, QStringList>& answers, const QStringList& discovered, const QByteArray& raw = {},
                const QByteArray& jid = g_jid)
    {
        {
            // The lock covers just the shared script state and is released before the routes are
            // changed.
            QMutexLocker lock(&m_scriptMutex);
            m_script = answers;
            m_raw = raw;
            m_jid = jid;
        }
        // Builds the JSON list by hand: the names a and b become two quoted host:port entries
        // joined by a comma, and an empty list gives "server":[].
        QStringList hosts;
        for (const QString& name : discovered)
            hosts << QStringLiteral("\"") + host(name) + QStringLiteral("\"");
        HttpTestRoute discovery;
        discovery.body = "{\"isServersReal\":true,\"server\":[" + hosts.join(u',').toUtf8() + "]}";
        m_api.setPathRoute(QStringLiteral("/3.0/discovery"), discovery);
        // The logs and the recorded calls are emptied last, so the counts a case compares start
        // from zero.
        m_api.clearRequests();
        m_geo.clearRequests();
        m_client.calls.clear();
    }

    HttpTestRoute answerSession(const HttpTestRequest& request)
    {
        const QString name = QString::fromUtf8(request.header("Host")).section(u'.', 0, 0);
        QMutexLocker lock(&m_scriptMutex);
        // The index operator adds an empty list for a server without a script; its kind is then
        // empty and so is the answer's body.
        QStringList& answers = m_script[name];
        // Answers are used up until one is left, and that one repeats. With "refuse,accept" the
        // first request takes "refuse", and the second and later ones get "accept".
        const QString kind = answers.size() > 1 ? answers.takeFirst() : answers.value(0);
        HttpTestRoute route;
        route.body = kind == u"raw" ? m_raw : sessionAnswer(kind, m_jid);
        return route;
    }

    // The same server also gets the discovery requests, so the log is filtered by path.
    QList<HttpTestRequest> sessionRequests() const
    {
        QList<HttpTestRequest> out;
        for (const auto& request : m_api.requests()) {
            if (request.path() == "/3.0/session/new")
                out << request;
        }
        return out;
    }

    // Lists the servers in the order they were asked, repeats included: a, a means that the start
    // was tried again on a.
    QStringList askedServers() const
    {
        QStringList out;
        for (const auto& request : sessionRequests())
            out << QString::fromUtf8(request.header("Host")).section(u'.', 0, 0);
        return out;
    }

    QList<QByteArray> sessionBodies() const
    {
        QList<QByteArray> out;
        for (const auto& request : sessionRequests())
            out << request.body;
        return out;
    }

    QList<QByteArray> sessionUserNames() const
    {
        QList<QByteArray> out;
        for (const QByteArray& body : sessionBodies()) {
            // The searched text is 12 characters long, so the name begins 12 after the match and
            // ends before the next quote. A body without a user name adds an empty entry, which
            // keeps the result in step with the requests.
            const qsizetype at = body.indexOf("\"username\":\"");
            const qsizetype from = at + 12;
            out << (at < 0 ? QByteArray() : body.mid(from, body.indexOf('"', from) - from));
        }
        return out;
    }

    QStringList serverNames(const SessionControllerModule& session) const
    {
        QStringList out;
        // An absent list counts as an empty one; "b.test.com:" with its port is cut down to "b".
        for (const QString& server : session.DiscoveredServers()->server.value_or(QStringList{}))
            out << server.section(u'.', 0, 0);
        return out;
    }

    // A private session bus with an unlocked keyring daemon, both children of this test, before
    // anything reaches the session bus; without them the secrets case is skipped.
    void startKeyring()
    {
        // Returning here leaves m_keyringRuns false, so the run goes on and only the keyring cases
        // are skipped.
        if (!m_keyring.start(g_home + QStringLiteral("/run")))
            return;
        // The daemon needs time to come up, so a new store is built on every poll. The shared
        // instance is asked only after one of these has reached the keyring.
        QTRY_VERIFY_WITH_TIMEOUT(Platform::SecretStore(true).isPersistent(), 10000);
        m_keyringRuns = Platform::SecretStore::instance().isPersistent();
    }

    // A prosody with the session's account (the session id as its password) and a pushing
    // account of the same domain; without prosody the login case is skipped.
    void startProsody()
    {
        if (!Tests::ProsodyServer::toolsPresent())
            return;
        Tests::ProsodyServer::Options options;
        options.hosts = {g_xmppDomain};
        options.allowUnencryptedPlainAuth = true;
        auto server = std::make_unique<Tests::ProsodyServer>(options);
        QString error;
        // The password equals the session id that the scripted answers hand out, so a login with
        // that id is accepted. Both accounts are registered before the server starts.
        QVERIFY2(server->registerUser(QStringLiteral("listener"), g_xmppDomain, QString::fromLatin1(g_sessionId),
                                      &error),
                 qPrintable(error));
        QVERIFY2(server->registerUser(QStringLiteral("server"), g_xmppDomain, g_pushPassword, &error),
                 qPrintable(error));
        QVERIFY2(server->start(&error), qPrintable(error));
        // Stored only after a successful start, because the checks above leave the function early
        // when they fail.
        m_prosody = std::move(server);
    }

    // App services of one case whose XMPP manager reaches the prosody on loopback; the request
    // gate and the UI callback are set up on them as on the process default.
    std::unique_ptr<Api::AppServices> xmppServices()
    {
        Api::AppServices::Options options = Tests::catalogueServices();
        // The test domain has no DNS entry, so the address is given directly while the JIDs keep
        // the domain name.
        options.xmpp.serverAddress = QStringLiteral("127.0.0.1");
        options.xmpp.port = m_prosody->port();
        auto services = std::make_unique<Api::AppServices>(std::move(options));
        // These two calls have to follow the construction above, because they act on the services
        // that are current at that moment.
        Connector::SetInternetProbe([] { return true; });
        Api::Core::SetCorvaneClient(&m_client);
        return services;
    }

private Q_SLOTS:
    void initTestCase()
    {
        startKeyring();
        startProsody();
        Tests::TestCertificate certificate;
        // The certificate must name each host that the client reaches over TLS; they are the same
        // four names that are mapped to loopback below.
        QVERIFY(certificate.make(m_certificates.path(),
                                 QStringLiteral("DNS:a.test.com,DNS:b.test.com,DNS:c.test.com,DNS:de.disco.test.com")));
        QVERIFY(m_api.startTls(certificate.certificateFile, certificate.keyFile));
        // A handler is used in place of a fixed route because the answer depends on the Host
        // header and on how many requests came before.
        m_api.setHandler(QStringLiteral("/3.0/session/new"),
                         [this](const HttpTestRequest& request) { return answerSession(request); });
        QVERIFY(m_geo.start({QStringLiteral("geo.test.net")}, false));
        m_geo.answerWithFixture(QStringLiteral("/"), QStringLiteral("geoip.json"));

        Tests::useCatalogue({&m_geo});
        // Starts from the current defaults, so only the trusted certificate and the name overrides
        // change.
        Platform::HttpClientSettings settings = Platform::HttpClient::defaultSettings();
        settings.caFile = certificate.certificateFile;
        // Each entry has the form host:port:address. It sends the connection to loopback, while
        // the Host header and the certificate check keep the name.
        for (const char* name : {"a.test.com", "b.test.com", "c.test.com", "de.disco.test.com"})
            settings.resolveOverrides << QStringLiteral("%1:%2:127.0.0.1").arg(QLatin1String(name)).arg(m_api.port());
        Platform::HttpClient::setDefaultSettings(settings);
        Platform::SettingsContainer::local().setText(QStringLiteral("GeoIpServer"),
                                                     QStringLiteral("geo.test.net:%1").arg(m_geo.port()));
        // The setting holds the bare name, but the name mapped and certified above is
        // de.disco.test.com: the server is reached under a "de." prefix.
        LocalSettings::SetDiscoveryServer(QStringLiteral("disco.test.com:%1").arg(m_api.port()));
        LocalSettings::SetOverrideDiscoveryServer(QString());
        LocalSettings::SetOverrideCorvaneServer(QString());
        LocalSettings::SetMachineUid(QStringLiteral("machine-1"));
        Connector::SetInternetProbe([] { return true; });
        Api::Core::SetCorvaneClient(&m_client);
    }

    void cleanupTestCase()
    {
        Api::Core::SetCorvaneClient(nullptr);
        m_keyring.stop();
    }

    // The first session's objects stay for the life of the process; later sessions write into
    // them, so every holder sees the current session.
    void laterSessionsAreCopiedIntoTheFirstObjects()
    {
        SessionControllerModule session;
        auto firstSession = std::make_shared<Types::Session::SessionDataModel>();
        firstSession->session_id = QStringLiteral("sid-1");
        firstSession->jid = QStringLiteral("u1@xmpp.test.com");
        session.CopySessionData(firstSession);
        // The first object handed in becomes the held one; it is not copied.
        QCOMPARE(session.SessionData().get(), firstSession.get());

        auto secondSession = std::make_shared<Types::Session::SessionDataModel>();
        secondSession->session_id = QStringLiteral("sid-2");
        secondSession->isSessionReal = false;
        secondSession->errorno = 7;
        session.CopySessionData(secondSession);
        QCOMPARE(session.SessionData().get(), firstSession.get());
        QCOMPARE(firstSession->session_id, QStringLiteral("sid-2"));
        // The second session never set a JID, and the old one is gone: the copy takes unset fields
        // too and does not merge.
        QCOMPARE(firstSession->jid, QStringLiteral(""));
        QVERIFY(!firstSession->isSessionReal);
        QCOMPARE(firstSession->errorno, 7);

        // A null session changes neither the held object nor its values.
        session.CopySessionData(nullptr);
        QCOMPARE(session.SessionData().get(), firstSession.get());
        QCOMPARE(firstSession->session_id, QStringLiteral("sid-2"));
    }

    // A later server list replaces the whole list, also by a shorter one or none.
    void serverListIsTakenOver_data()
    {
        // An optional is used so that an empty list and an absent one stay two different cases;
        // the comparison at the end tells them apart.
        QTest::addColumn<std::optional<QStringList>>("later");
        QTest::newRow("a shorter list") << std::optional<QStringList>(QStringList{QStringLiteral("c:1")});
        QTest::newRow("an empty list") << std::optional<QStringList>(QStringList{});
        QTest::newRow("no list") << std::optional<QStringList>();
    }

    void serverListIsTakenOver()
    {
        QFETCH(std::optional<QStringList>, later);
        SessionControllerModule session;
        auto first = std::make_shared<Types::Session::DiscoveredServersModel>();
        first->server = QStringList{QStringLiteral("a:1"), QStringLiteral("b:1")};
        session.CopyDiscoveredServersData(first);
        auto next = std::make_shared<Types::Session::DiscoveredServersModel>();
        next->server = later;
        session.CopyDiscoveredServersData(next);
        QCOMPARE(session.DiscoveredServers().get(), first.get());
        QCOMPARE(first->server, later);
    }

    void geoDataKeepsItsIdentity()
    {
        SessionControllerModule session;
        auto first = std::make_shared<Types::Session::GeoDataModel>();
        first->country_code = QStringLiteral("de");
        session.CopyGeoData(first);
        auto next = std::make_shared<Types::Session::GeoDataModel>();
        next->country_code = QStringLiteral("fr");
        next->isGeoDataReal = false;
        session.CopyGeoData(next);
        QCOMPARE(session.GeoData().get(), first.get());
        QCOMPARE(first->country_code, QStringLiteral("fr"));
        // The flag has to travel with the country, or a placeholder would pass for a real lookup.
        QVERIFY(!first->isGeoDataReal);
    }

    // The pages bind to these; each write notifies, also with the value it already had.
    void shownStateNotifiesEveryWrite()
    {
        SessionControllerModule session;
        QSignalSpy signedIn(&session, &SessionControllerModule::signedInChanged);
        QSignalSpy userName(&session, &SessionControllerModule::userNameChanged);
        QSignalSpy visible(&session, &SessionControllerModule::visibleUserNameChanged);
        QSignalSpy dialogs(&session, &SessionControllerModule::dialogInfoChanged);
        session.SetSignedIn(false);
        session.SetUserName(QStringLiteral("ann"));
        session.SetUserName(QStringLiteral("ann"));
        session.SetVisibleUserName(QStringLiteral("Ann"));
        // Writes back the value just read, so the one signal counted below cannot come from a
        // changed value.
        session.SetDialogInfo(session.DialogInfo());
        QCOMPARE(signedIn.count(), 1);
        QCOMPARE(userName.count(), 2);
        QCOMPARE(visible.count(), 1);
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(session.property("userName").toString(), QStringLiteral("ann"));
        // Goes through the meta-object as a page binding does. setProperty returns true only for a
        // declared, writable property, and the write raises the second signedIn signal.
        QVERIFY(session.setProperty("signedIn", true));
        QVERIFY(session.SignedIn());
        QCOMPARE(signedIn.count(), 2);
    }

    // A session start against its real peers: the geo-IP service (plain HTTP), the discovery
    // server and three API servers a, b and c (one TLS server answering by host name).
    void sessionStart_data()
    {
        // The answers are comma-separated and played in turn. "asked" is the expected order of
        // "session/new" requests, and "servers" is the expected list after the start, where an
        // empty text means that it is not compared.
        QTest::addColumn<QString>("answersOfA");
        QTest::addColumn<QString>("answersOfB");
        QTest::addColumn<QString>("answersOfC");
        QTest::addColumn<QString>("discovered");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("servers");
        QTest::addColumn<int>("geoLookups");
        QTest::addColumn<SignInTypeResult>("signIn");
        QTest::addColumn<bool>("xmppLogin");

        // The accepting server is put in front and the others keep their order: a,b,c becomes
        // b,a,c.
        QTest::newRow("a answers nothing, b accepts: b moves to the front, c is not asked")
            << "none"
            << "accept"
            << "accept"
            << "a,b,c" << true << QStringList{"a", "b"} << "b,a,c" << 1 << SignInTypeResult::SIGN_IN_ANONYMOUS_SUCCESS << false;
        QTest::newRow("the first server accepts: the list stays")
            << "accept"
            << "accept"
            << "accept"
            << "a,b,c" << true << QStringList{"a"} << "a,b,c" << 1 << SignInTypeResult::SIGN_IN_ANONYMOUS_SUCCESS << false;
        // The retry runs the whole start again, which is why two geo lookups are expected and a is
        // asked twice.
        QTest::newRow("a refuses the credentials: b is not tried, the anonymous retry starts at the geo-IP lookup")
            << "refuse,accept"
            << "accept"
            << "accept"
            << "a,b,c" << true << QStringList{"a", "a"} << "a,b,c" << 2 << SignInTypeResult::SIGN_IN_ANONYMOUS_SUCCESS << false;
        // The third answer would accept, so a third attempt would show up both as a success and as
        // another entry in the asked list.
        QTest::newRow("refused twice: the start fails, no third attempt")
            << "refuse,refuse,accept"
            << "accept"
            << "accept"
            << "a,b,c" << false << QStringList{"a", "a"} << "a,b,c" << 2 << SignInTypeResult::SIGN_IN_ANONYMOUS_FAILED << false;
        // Error 3 leads to no retry, so there is a single geo lookup although three servers were
        // asked.
        QTest::newRow("another error everywhere: every server is tried, the start fails")
            << "error"
            << "error"
            << "error"
            << "a,b,c" << false << QStringList{"a", "b", "c"} << "a,b,c" << 1
            << SignInTypeResult::SIGN_IN_ANONYMOUS_FAILED << false;
        // The servers would accept if they were asked, so the failure can come only from the empty
        // discovery list.
        QTest::newRow("discovery names no server: no session request")
            << "accept"
            << "accept"
            << "accept"
            << "" << false << QStringList{} << "" << 1 << SignInTypeResult::SIGN_IN_ANONYMOUS_FAILED << false;
        // The same script as the first row, but with the JID of the prosody account, so the XMPP
        // login can be followed to its end.
        QTest::newRow("a answers nothing, b accepts: the session's JID logs in to XMPP with the session id")
            << "none"
            << "accept"
            << "accept"
            << "a,b,c" << true << QStringList{"a", "b"} << "b,a,c" << 1 << SignInTypeResult::SIGN_IN_ANONYMOUS_SUCCESS
            << true;
    }

    void sessionStart()
    {
        QFETCH(QString, answersOfA);
        QFETCH(QString, answersOfB);
        QFETCH(QString, answersOfC);
        QFETCH(QString, discovered);
        QFETCH(bool, result);
        QFETCH(QStringList, asked);
        QFETCH(QString, servers);
        QFETCH(int, geoLookups);
        QFETCH(SignInTypeResult, signIn);
        QFETCH(bool, xmppLogin);
        // Skips this one row; the rows without a login still run.
        if (xmppLogin && !m_prosody)
            QSKIP("prosody is not installed");
        const QByteArray jid = xmppLogin ? g_xmppJid : g_jid;
        // Splitting an empty text gives a list with one empty name, which would turn into a bogus
        // host, so an empty "discovered" is mapped to an empty list.
        script({{QStringLiteral("a"), answersOfA.split(u',')},
                {QStringLiteral("b"), answersOfB.split(u',')},
                {QStringLiteral("c"), answersOfC.split(u',')}},
               discovered.isEmpty() ? QStringList{} : discovered.split(u','), {}, jid);
        // A start stores its user name in the settings, so the name left by the row before is
        // cleared first.
        LocalSettings::SetUserName(QString());

        // Declared before the session module, so the services are still there when the session is
        // destroyed.
        const std::unique_ptr<Api::AppServices> services = xmppLogin ? xmppServices() : nullptr;
        // Atomic because the event handlers may run on another thread while the test polls. The
        // counters stand before the subscriptions, so they outlive them.
        std::atomic<bool> loggedIn{false};
        std::atomic<int> pushed{0};
        Platform::EventSubscription onLogin;
        Platform::EventSubscription onPush;
        if (services) {
            onLogin = services->xmpp().OnConnectionInstalled.subscribe([&loggedIn](bool) { loggedIn = true; });
            onPush = services->xmpp().OnMessageRefreshReceived.subscribe(
                [&pushed](const Api::Events::XmppManager::RefreshEvents& events) { pushed += int(events.size()); });
        }
        // The app log grows over the whole run; from this offset on it belongs to this row.
        const qsizetype logStart = Tests::appLog().size();

        SessionControllerModule session;
        Tests::DiagnosticCapture capture;
        const bool started = Tests::awaitTask(session.InitializeNewSession(QString(), QString(), true));
        if (services) {
            // The session's JID logs in with the session id, and an event pushed to it arrives.
            QTRY_VERIFY_WITH_TIMEOUT(loggedIn.load(), 20000);
            // A second client logs in under the other account, so the event travels through the
            // server to the listener.
            Tests::PlainXmppSender sender(g_xmppDomain, m_prosody->port());
            QString error;
            QVERIFY2(sender.login(QStringLiteral("server"), g_pushPassword, &error), qPrintable(error));
            // TYPES gives the refresh list the number 6, and the event refers to it by that
            // number. The message holds one event, hence the expected count of 1.
            const QString body = QStringLiteral("{\"sequenceNumber\":1,\"TYPES\":{\"jData.events.List.RefreshList\":6},"
                                                "\"events\":[{\"TYPE\":6,\"resource\":\"radio/top\"}]}");
            QVERIFY(sender.deliver(QString::fromLatin1(jid), body));
            QTRY_COMPARE_WITH_TIMEOUT(pushed.load(), 1, 10000);
        }
        // Stopped only after the login and the push, so their log lines are searched as well.
        capture.stop();

        QCOMPARE(started, result);
        QCOMPARE(askedServers(), asked);
        QCOMPARE(m_geo.requests().size(), geoLookups);
        QCOMPARE(session.SignInResultType(), signIn);
        QCOMPARE(session.IsInitialised(), result);
        QCOMPARE(m_client.calls.first(),
                 QStringLiteral("BlockUI ") + Common::Localization::GetString(QStringLiteral("loggingIn")));
        QCOMPARE(m_client.calls.last(), QStringLiteral("UnblockUI"));
        // One unblock even when the start was retried: the block spans both attempts.
        QCOMPARE(m_client.calls.count(QStringLiteral("UnblockUI")), 1);
        if (!servers.isEmpty())
            QCOMPARE(serverNames(session), servers.split(u','));
        // Regular requests go again only after a start that ended with a session.
        QCOMPARE(Connector::IsRegularRequestsFreezed(), !result);
        // The pinger runs exactly when a session stands.
        QCOMPARE(session.Pinger().IsRunning(), result);
        if (result) {
            QCOMPARE(session.Pinger().SessionId(), QString::fromLatin1(g_sessionId));
            // The first letter of the expected list names the accepting server: "b,a,c" gives b,
            // so the pings go to the server that holds the session.
            QCOMPARE(session.Pinger().CorvaneServer(), host(servers.left(1)));
            QVERIFY(!session.SignedIn());
            QCOMPARE(session.VisibleUserName(), Common::Localization::GetString(QStringLiteral("anonymousSignInText")));
        } else {
            QVERIFY(capture.shortTexts().contains(QStringLiteral("Session start failed")));
        }
        // Neither the diagnostic lines nor the app log name the XMPP password or its account.
        QStringList lines = capture.lines();
        lines << Tests::appLog().mid(logStart).split(u'\n');
        for (const QString& line : std::as_const(lines)) {
            QVERIFY2(!line.contains(QString::fromLatin1(g_sessionId)), qPrintable(line));
            QVERIFY2(!line.contains(QString::fromLatin1(jid)), qPrintable(line));
        }
        // A successful start leaves the pinger running, and its requests would end up in the log
        // of the next case.
        session.Pinger().StopPinger();
        if (services) {
            // The handlers are released before the disconnect, so it cannot call into them, and
            // while the services still exist.
            onLogin.reset();
            onPush.reset();
            services->xmpp().DissconnectFromXMPPServer();
        }
    }

    // The stored sign-in is refused: it is cleared through the settings and the retry sends the
    // anonymous account, which the refusal itself never names.
    void refusedCredentialsAreClearedAndTheRetryIsAnonymous()
    {
        script({{QStringLiteral("a"), {QStringLiteral("refuse"), QStringLiteral("accept")}}}, {QStringLiteral("a")});
        // Stored in the settings and not passed to the start, which gets empty arguments and
        // therefore falls back on the stored name.
        LocalSettings::SetUserName(QStringLiteral("ann"));
        SessionControllerModule session;
        Tests::DiagnosticCapture capture;
        QVERIFY(Tests::awaitTask(session.InitializeNewSession(QString(), QString(), true)));
        capture.stop();
        QVERIFY(capture.shortTexts().contains(QStringLiteral("Authentication fail")));
        const QList<QByteArray> names = sessionUserNames();
        QCOMPARE(names.size(), 2);
        QCOMPARE(names[0], QByteArray("ann"));
        QCOMPARE(names[1], QByteArray(Tests::FakeCatalogueServer::kUserUid));
        // The anonymous name replaces the refused one in the settings, so a later start does not
        // send "ann" again.
        QCOMPARE(LocalSettings::UserName(), QString::fromLatin1(Tests::FakeCatalogueServer::kUserUid));
        QCOMPARE(session.UserName(), LocalSettings::UserName());
        QVERIFY(!LocalSettings::IsSignedin());
        QVERIFY(!Platform::SettingsContainer::local().contains(QStringLiteral("UserPassword")));
        session.Pinger().StopPinger();
    }

    // A start after a successful one names the previous session; one after the empty session names none.
    void oldSessionIsPassedOnlyWhenOneStood()
    {
        // The single "accept" repeats, so it serves the three starts below.
        script({{QStringLiteral("a"), {QStringLiteral("accept")}}}, {QStringLiteral("a")});
        SessionControllerModule session;
        QVERIFY(Tests::awaitTask(session.InitializeNewSession(QString(), QString(), true)));
        const auto held = session.DiscoveredServers();
        // With false as the last argument the UI is blocked with the logging-out text instead of
        // the logging-in one.
        QVERIFY(Tests::awaitTask(session.InitializeNewSession(QString(), QString(), false)));
        QVERIFY(m_client.calls.contains(QStringLiteral("BlockUI ")
                                        + Common::Localization::GetString(QStringLiteral("loggingOut"))));
        // Empties the held objects in place: the pointer stays the same, the list becomes one
        // empty entry and the three "real" flags turn false.
        session.SetEmptySession();
        QCOMPARE(session.DiscoveredServers().get(), held.get());
        QCOMPARE(held->server, std::optional<QStringList>(QStringList{QStringLiteral("")}));
        QVERIFY(!held->isServersReal);
        QVERIFY(!session.SessionData()->isSessionReal);
        QVERIFY(!session.GeoData()->isGeoDataReal);
        QVERIFY(Tests::awaitTask(session.InitializeNewSession(QString(), QString(), true)));
        const QList<QByteArray> bodies = sessionBodies();
        QCOMPARE(bodies.size(), 3);
        QVERIFY(!bodies[0].contains("old_session_id"));
        // The second start names the session of the first. The third comes after the empty
        // session, so it has none to name.
        QVERIFY(bodies[1].contains("\"old_session_id\":\"" + g_sessionId + "\""));
        QVERIFY(!bodies[2].contains("old_session_id"));
        session.Pinger().StopPinger();
    }

    // Sign-in kinds from the session answer and the stored names.
    void authType_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QByteArray>("facebook");
        QTest::addColumn<Common::AuthenticationType>("kind");
        QTest::addColumn<SignInTypeResult>("signIn");
        // Has to match the "facebook" text in sessionAnswer(), so that replacing it leaves the
        // answer unchanged.
        const QByteArray noFacebook = R"({"name":"","permanent":false,"uid":""})";
        // Without a Facebook uid the name decides: the user id itself means anonymous, and another
        // name means a permanent account.
        QTest::newRow("the user id as name, no Facebook link: anonymous")
            << QString::fromLatin1(Tests::FakeCatalogueServer::kUserUid) << noFacebook
            << Common::AuthenticationType::ANONYMOUS << SignInTypeResult::SIGN_IN_ANONYMOUS_SUCCESS;
        QTest::newRow("a chosen name, no Facebook link: permanent")
            << "ann" << noFacebook << Common::AuthenticationType::PERMANENT << SignInTypeResult::SIGN_IN_USER_SUCCESS;
        QTest::newRow("a temporary Facebook link: temporary")
            << "ann" << QByteArray(R"({"name":"Ann","permanent":false,"uid":"fb-1"})")
            << Common::AuthenticationType::TEMPORARY << SignInTypeResult::SIGN_IN_USER_SUCCESS;
        // Uses the user id as its name, which alone would mean anonymous: a Facebook link takes
        // precedence, and its "permanent" flag picks the kind.
        QTest::newRow("a permanent Facebook link: permanent")
            << QString::fromLatin1(Tests::FakeCatalogueServer::kUserUid)
            << QByteArray(R"({"name":"Ann","permanent":true,"uid":"fb-1"})") << Common::AuthenticationType::PERMANENT
            << SignInTypeResult::SIGN_IN_USER_SUCCESS;
    }

    void authType()
    {
        QFETCH(QString, userName);
        QFETCH(QByteArray, facebook);
        QFETCH(Common::AuthenticationType, kind);
        QFETCH(SignInTypeResult, signIn);
        QByteArray answer = sessionAnswer(QStringLiteral("accept"));
        // Swaps the Facebook object inside the ready answer; the "raw" kind then sends these bytes
        // as they are.
        answer.replace(R"({"name":"","permanent":false,"uid":""})", facebook);
        script({{QStringLiteral("a"), {QStringLiteral("raw")}}}, {QStringLiteral("a")}, answer);
        SessionControllerModule session;
        // The credentials are passed in here, so the names stored by earlier cases play no part.
        QVERIFY(Tests::awaitTask(session.InitializeNewSession(userName, QStringLiteral("pw"), true)));
        QCOMPARE(session.AuthType(), kind);
        QCOMPARE(session.SignInResultType(), signIn);
        const bool signedIn = kind != Common::AuthenticationType::ANONYMOUS;
        QCOMPARE(session.SignedIn(), signedIn);
        QCOMPARE(LocalSettings::IsSignedin(), signedIn);
        QCOMPARE(session.UserName(), userName);
        // A signed-in user sees the own name; an anonymous one sees the localised text in place of
        // the user id.
        QCOMPARE(session.VisibleUserName(),
                 signedIn ? userName : Common::Localization::GetString(QStringLiteral("anonymousSignInText")));
        session.Pinger().StopPinger();
    }

    // Refused credentials are cleared through the settings: after a failed anonymous retry the
    // keyring holds no trace of the refused password, the settings file holds no password key,
    // and neither the file nor a log line shows a password or the session id.
    void failedRetryLeavesNoStaleSecret()
    {
        if (!m_keyringRuns)
            QSKIP("no Secret Service daemon runs here");
        const QString refusedPassword = QStringLiteral("pw-of-ann-4711");
        LocalSettings::SetUserName(QStringLiteral("ann"));
        LocalSettings::SetUserPassword(refusedPassword);
        // Read through a separate store and not the shared one, which shows that the password
        // really reached the keyring before the start.
        QCOMPARE(Platform::SecretStore(true).read(QStringLiteral("UserPassword")).secret, refusedPassword);
        // A single "refuse" repeats, so the stored sign-in and the anonymous retry are both turned
        // down.
        script({{QStringLiteral("a"), {QStringLiteral("refuse")}}}, {QStringLiteral("a")});

        SessionControllerModule session;
        Tests::DiagnosticCapture capture;
        QVERIFY(!Tests::awaitTask(session.InitializeNewSession(QString(), QString(), true)));
        capture.stop();

        const auto stored = Platform::SecretStore(true).read(QStringLiteral("UserPassword"));
        // Without this check a keyring that did not reply would pass the next one, since a missing
        // secret also differs from the refused password.
        QVERIFY(stored.answered);
        QVERIFY(stored.secret != refusedPassword);
        QVERIFY(!Platform::SettingsContainer::local().contains(QStringLiteral("UserPassword")));
        QCOMPARE(LocalSettings::UserName(), QString::fromLatin1(Tests::FakeCatalogueServer::kUserUid));
        // The anonymous password went out in the retry and is the one kept now.
        QVERIFY(sessionBodies().last().contains(stored.secret.toUtf8()));
        // Writes the settings to disk first, so that the file read below reflects the current
        // state and not an older one.
        QVERIFY(Platform::SettingsContainer::local().flush());
        QFile file(Platform::SettingsContainer::local().filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray ini = file.readAll();
        QVERIFY(!ini.contains(refusedPassword.toUtf8()));
        // The anonymous password is held to the same rule as the refused one: it may sit in the
        // keyring but not in the file or a log line.
        QVERIFY(!ini.contains(stored.secret.toUtf8()));
        QVERIFY(!ini.contains(g_sessionId));
        for (const QString& line : capture.lines()) {
            QVERIFY2(!line.contains(refusedPassword), qPrintable(line));
            QVERIFY2(!line.contains(stored.secret), qPrintable(line));
        }
    }

    // An accepted sign-in keeps its password in the keyring only.
    void acceptedPasswordIsKeptInTheKeyringOnly()
    {
        if (!m_keyringRuns)
            QSKIP("no Secret Service daemon runs here");
        script({{QStringLiteral("a"), {QStringLiteral("accept")}}}, {QStringLiteral("a")});
        SessionControllerModule session;
        // The password goes in as an argument and has to reach the keyring by way of the accepted
        // start; the case does not store it itself.
        QVERIFY(
            Tests::awaitTask(session.InitializeNewSession(QStringLiteral("ann"), QStringLiteral("pw-kept-1"), true)));
        session.Pinger().StopPinger();
        // Checked before the file, so that its absence there cannot simply mean that it was never
        // kept.
        QCOMPARE(Platform::SecretStore(true).read(QStringLiteral("UserPassword")).secret, QStringLiteral("pw-kept-1"));
        QCOMPARE(LocalSettings::UserName(), QStringLiteral("ann"));
        QVERIFY(Platform::SettingsContainer::local().flush());
        QFile file(Platform::SettingsContainer::local().filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is searched as raw bytes, so the password would be found under whatever key it
        // stood.
        const QByteArray ini = file.readAll();
        QVERIFY(!ini.contains("pw-kept-1"));
        QVERIFY(!ini.contains(g_sessionId));
    }
};

CORVANE_TEST_MAIN(TestSessionControllerModule)
#include "tst_SessionControllerModule.moc"
