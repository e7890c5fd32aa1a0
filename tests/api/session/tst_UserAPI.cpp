/*
 * Checks the account, client-information and Facebook calls against one fake server that answers
 * under two host names, the API host and its dialog host. Each case sets the answer for one path,
 * runs a call to its end, then compares the returned record, the recorded request and the log. The
 * session id is part of every path, so a call that builds its path wrongly misses the prepared
 * answer. Settings are written once for the whole run, while services, answers and recorded
 * requests start afresh in each case.
 */
#include "api/requests/Connector.h"
#include "api/requests/Core.h"
#include "api/services/AppServices.h"
#include "api/session/FacebookAPI.h"
#include "api/session/UserAPI.h"
#include "common/device/DeviceInfo.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <optional>

using namespace Corvane;
using Api::Core;
using Api::Requests::Connector;
using Api::Session::FacebookAPI;
using Api::Session::UserAPI;
using Common::LocalSettings;
using Tests::FakeCatalogueServer;
using Tests::HttpTestRoute;

static const QString g_home = Corvane::Tests::useTemporaryHome();

class TestUserAPI : public QObject {
    Q_OBJECT

    std::optional<Api::AppServices> m_services;
    FakeCatalogueServer m_server;
    // Becomes a path segment, as in "/3.0/sess-42/user/captcha", so the literal paths in the cases
    // have to change with it.
    const QString m_session = QStringLiteral("sess-42");

    QString server() const { return m_server.host(); }
    // The dialog host is "dialog." + the server, on the server's port (TLS like the server).
    QString dialogServer() const { return QStringLiteral("api.test.com:%1").arg(m_server.port()); }
    // value() gives a default entry when no such request was recorded, so a missing request leads
    // to an empty object and a failed comparison instead of an out-of-range access.
    QJsonObject sentJson(int index = 0) const
    {
        return QJsonDocument::fromJson(m_server.requests().value(index).request.body).object();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both names are needed: the client-information call puts "dialog." in front of the host
        // it is given.
        QVERIFY(m_server.start({QStringLiteral("api.test.com"), QStringLiteral("dialog.api.test.com")}));
        Tests::useCatalogue({&m_server});
        // These two settings come back in the client-information body as machine_uuid and
        // username, where the expected text spells them out.
        LocalSettings::SetMachineUid(QStringLiteral("mid-1"));
        LocalSettings::SetUserName(QStringLiteral("listener"));
    }

    // Each case has services of its own: an open gate and an online probe.
    void init()
    {
        m_services.emplace(Tests::catalogueServices());
        Connector::SetInternetProbe([] { return true; });
        Core::SetCorvaneVersion(QStringLiteral("1.2.3.4"));
        // The server outlives the cases, so old routes and requests must go: many checks look at
        // request 0, which would otherwise belong to an earlier case.
        for (FakeCatalogueServer* peer : {&m_server}) {
            peer->clearAnswers();
            peer->clearRequests();
        }
    }

    void cleanup() { m_services.reset(); }

    // A plain GET whose answer is logged in full: the method line is followed directly by the
    // unchanged fixture text.
    void captcha()
    {
        m_server.answerWithFixture(QStringLiteral("/3.0/sess-42/user/captcha"), QStringLiteral("captcha.json"));
        const auto captcha = Tests::awaitTask(UserAPI::GetCaptcha(server(), m_session));
        QVERIFY(captcha);
        QCOMPARE(captcha->captcha_challenge, QStringLiteral("chal-1"));
        QCOMPARE(captcha->captcha_url, QStringLiteral("https://api.test.com/captcha/1.png"));
        QCOMPARE(m_server.requests().value(0).request.method, QByteArray("GET"));
        QVERIFY(m_server.requests().value(0).signatureValid);
        QVERIFY(Tests::appLog().contains(
            QStringLiteral("UserAPI : GetCaptcha()\r\n")
            + QString::fromUtf8(FakeCatalogueServer::fixture(QStringLiteral("captcha.json")))));
    }

    // An HTTP error is not treated as a missing answer: the 400 row still has to give a record,
    // with errorno 4 and the description taken from its body.
    void registration_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("errorno");
        QTest::addColumn<QString>("description");
        QTest::newRow("accepted") << 200 << "report.json" << 0 << "";
        QTest::newRow("refused with an error body") << 400 << "register-error.json" << 4 << "user name taken";
    }

    void registration()
    {
        QFETCH(int, status);
        QFETCH(QString, fixture);
        m_server.answerWithFixture(QStringLiteral("/3.0/sess-42/user/register"), fixture, status);
        // Contains a quote and a backslash, so a body pasted together without escaping would not
        // parse back to the same password.
        const QString password = QStringLiteral("a\"b\\c");
        const auto answer = Tests::awaitTask(
            UserAPI::RegisterNewAccount(server(), m_session, QStringLiteral("new"), QStringLiteral("n@test.org"),
                                        password, QStringLiteral("chal-1"), QStringLiteral("x7y")));
        QVERIFY(answer);
        QTEST(answer->errorno, "errorno");
        QTEST(answer->description, "description");
        const QJsonObject sent = sentJson();
        // Parsing shows the number of keys and the password but loses the key order. The next two
        // checks therefore compare the raw text at both ends: the first 20 bytes reach just into
        // the second key, and the tail holds the two captcha keys.
        QCOMPARE(sent.keys().size(), 5);
        QCOMPARE(sent.value(QStringLiteral("password")).toString(), password);
        QCOMPARE(m_server.requests().value(0).request.body.left(20), QByteArray("{\"username\":\"new\",\"e"));
        QVERIFY(QString::fromUtf8(m_server.requests().value(0).request.body)
                    .endsWith(QStringLiteral("\"captcha_challenge\":\"chal-1\",\"captcha_solution\":\"x7y\"}")));
        QVERIFY(Tests::appLog().contains(QStringLiteral("UserAPI : RegisterNewAccount()\r\n")));
    }

    void clientInformation()
    {
        m_server.answerWithFixture(QStringLiteral("/3.0/sess-42/dialog/clientinfo"), QStringLiteral("dialoginfo.json"));
        // An empty language setting is expected in the body as JSON null, not as an empty string.
        LocalSettings::SetLanguage(QString());
        const auto dialogs = Tests::awaitTask(UserAPI::SendClientInfo(dialogServer(), m_session));
        QVERIFY(dialogs && dialogs->DashboardInfo());
        const auto seen = m_server.requests();
        QCOMPARE(seen.size(), 1);
        // The Host header keeps the port: "dialog." is put in front of "api.test.com:<port>" as a
        // whole.
        QCOMPARE(seen[0].request.header("Host"), (QStringLiteral("dialog.") + dialogServer()).toUtf8());
        QVERIFY(seen[0].signatureValid);
        const QByteArray body = seen[0].request.body;
        // The body is compared in three pieces, because the store id, the system data and the user
        // id between them are not spelled out here. Within the pieces the keys run in byte order,
        // capitals before small letters, so a new key has to fit into that order.
        QVERIFY2(
            body.startsWith(
                R"({"Etail":{"EmailAddress":"","FirstName":"","LastName":""},"NotifierAutostart":true,"StoreID":)"),
            body.constData());
        // The leading comma ties this piece to whatever comes before it, and the text ends right
        // at user_uuid, whose value is left open.
        QVERIFY2(
            body.contains(
                R"(,"TraySeesClient":false,"affiliateid":"","corvane_kind":"MetroUWP","corvane_version":"1.2.3.4","devices":null,"language":null,"machine_uuid":"mid-1","partnerid":0,"reason":0,"user_uuid":)"),
            body.constData());
        QVERIFY(body.endsWith(R"(,"username":"listener","view":0})"));
        // The store id is the app's web-authentication id of the packaged configuration,
        // not its display name.
        const QJsonObject sent = QJsonDocument::fromJson(body).object();
        // The first comparison ties the field to DeviceInfo, the second fixes the value itself, so
        // a change in DeviceInfo alone also fails the case.
        QCOMPARE(sent.value(QStringLiteral("StoreID")).toString(), Common::DeviceInfo::AppWinAppId());
        QCOMPARE(sent.value(QStringLiteral("StoreID")).toString(), QStringLiteral("corvane.ostrel.linux"));
        // The expected system name is a fixed literal and does not follow the platform the test
        // runs on.
        const QJsonObject system = QJsonDocument::fromJson(body).object().value(QStringLiteral("System")).toObject();
        QCOMPARE(system.value(QStringLiteral("Systemname")).toString(), QStringLiteral("Windows"));
        // The log keeps what was sent, not the answer.
        const QString log = Tests::appLog();
        QVERIFY(log.contains(QStringLiteral("UserAPI : SendClientInfo()\r\n") + QString::fromUtf8(body)));
        // The request's own host, dialog.api.test.com, does not contain this string, so logging
        // the host could not trip the check.
        QVERIFY(!log.contains(QStringLiteral("dialog.test.com")));
    }

    // The remap flag travels as the string "true" or "false", not as a JSON boolean, and the rows
    // compare exact bytes to hold that form.
    void facebookUpdate_data()
    {
        QTest::addColumn<bool>("remap");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("remap") << true << 200 << "report.json"
                               << QByteArray(R"({"fb_access_token":"tok-123","remap":"true"})");
        QTest::newRow("account in use") << false << 400 << "facebook-inuse.json"
                                        << QByteArray(R"({"fb_access_token":"tok-123","remap":"false"})");
    }

    // Update hands back the status and the text of the answer instead of a parsed record, so a 400
    // with a body reaches the caller unchanged. The access token must be in the request but not in
    // the log.
    void facebookUpdate()
    {
        QFETCH(bool, remap);
        QFETCH(int, status);
        QFETCH(QString, fixture);
        m_server.answerWithFixture(QStringLiteral("/3.0/sess-42/facebook/update"), fixture, status);
        const auto response = Tests::awaitTask(
            FacebookAPI::Update(QStringLiteral("tok-123"), remap, server(), m_session));
        QCOMPARE(response.HttpStatus, status);
        QCOMPARE(response.JsonData.toUtf8(), FakeCatalogueServer::fixture(fixture));
        QTEST(m_server.requests().value(0).request.body, "body");
        QVERIFY(!Tests::appLog().contains(QStringLiteral("tok-123")));
    }

    // Delete takes no data of its own and still posts an empty JSON object, not an empty body.
    void facebookAccount_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("make permanent") << "makepermanent" << QByteArray(R"({"corvanelogin":"me","password":"pw"})")
                                        << "Facebook makepermanent";
        QTest::newRow("delete") << "delete" << QByteArray("{}") << "Facebook delete";
    }

    void facebookAccount()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, logLine);
        // The row's endpoint is the last path segment, so calling the wrong one of the two
        // functions would miss this answer.
        m_server.answerWithFixture(QStringLiteral("/3.0/sess-42/facebook/") + endpoint,
                                   QStringLiteral("register-error.json"));
        const auto answer = endpoint == u"delete" ? Tests::awaitTask(FacebookAPI::Delete(server(), m_session))
                                                  : Tests::awaitTask(FacebookAPI::MakePermanent(
                                                      QStringLiteral("me"), QStringLiteral("pw"), server(), m_session));
        QVERIFY(answer);
        // Both calls parse the answer into a record, and the shared error fixture gives errorno 4
        // for either.
        QCOMPARE(answer->errorno, 4);
        QTEST(m_server.requests().value(0).request.body, "body");
        QVERIFY(Tests::appLog().contains(logLine + QStringLiteral("\r\n")));
    }

    void frozenLaneSendsNothing()
    {
        // init leaves the lane open, so it has to be frozen here before the first call.
        Connector::SetFreezeStateForRegularRequests(true);
        QVERIFY(!Tests::awaitTask(UserAPI::GetCaptcha(server(), m_session)));
        QVERIFY(!Tests::awaitTask(UserAPI::RegisterNewAccount(server(), m_session, QStringLiteral("a"),
                                                              QStringLiteral("b"), QStringLiteral("c"),
                                                              QStringLiteral("d"), QStringLiteral("e"))));
        QVERIFY(!Tests::awaitTask(UserAPI::SendClientInfo(dialogServer(), m_session)));
        QVERIFY(!Tests::awaitTask(FacebookAPI::Delete(server(), m_session)));
        const auto update = Tests::awaitTask(FacebookAPI::Update(QStringLiteral("t"), true, server(), m_session));
        // Update has no empty result to return, so a request that was not sent shows as status 0.
        QCOMPARE(update.HttpStatus, 0);
        QVERIFY(m_server.requests().isEmpty());
        const QString log = Tests::appLog();
        // Both calls write their log entry even though nothing was sent. GetCaptcha logs the
        // answer, which is empty here, so two line breaks follow each other; SendClientInfo logs
        // the body it had prepared.
        QVERIFY(log.contains(QStringLiteral("UserAPI : GetCaptcha()\r\n\r\n")));
        QVERIFY(log.contains(QStringLiteral("UserAPI : SendClientInfo()\r\n{\"Etail\"")));
    }
};

CORVANE_TEST_MAIN(TestUserAPI)
#include "tst_UserAPI.moc"
