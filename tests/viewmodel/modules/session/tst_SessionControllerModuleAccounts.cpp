#include "api/requests/Connector.h"
#include "api/requests/Core.h"
#include "api/requests/ICorvaneClient.h"
#include "api/services/AppServices.h"
#include "common/settings/LocalSettings.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/TemporaryHome.h"
#include "viewmodel/modules/session/SessionControllerModule.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <optional>
#include <exception>

using namespace Corvane;
using Api::Requests::Connector;
using Common::LocalSettings;
using Tests::FakeCatalogueServer;
using ViewModel::Modules::Session::SessionControllerModule;

static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

const QString g_sessionId = QStringLiteral("sess-acc-1");

// The text of what the task threw; null when it ended without a failure.
template <typename T> QCoro::Task<QString> failureOf(QCoro::Task<T> task)
{
    try {
        co_await task;
    } catch (const std::exception& failure) {
        co_return QString::fromUtf8(failure.what());
    }
    co_return QString();
}

} // namespace

class TestSessionControllerModuleAccounts : public QObject {
    Q_OBJECT

    std::optional<Api::AppServices> m_services;
    FakeCatalogueServer m_server;

    // The module as a session start leaves it: the server list with this server first and the
    // session id.
    void openSession(SessionControllerModule& session, const QStringList& servers) const
    {
        auto discovered = std::make_shared<Types::Session::DiscoveredServersModel>();
        discovered->server = servers;
        session.CopyDiscoveredServersData(discovered);
        auto sessionData = std::make_shared<Types::Session::SessionDataModel>();
        sessionData->session_id = g_sessionId;
        session.CopySessionData(sessionData);
    }

    void openSession(SessionControllerModule& session) const
    {
        openSession(session, {m_server.host(), QStringLiteral("other.test.com:1")});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        Tests::useCatalogue({&m_server});
        LocalSettings::SetMachineUid(QStringLiteral("machine-1"));
    }

    void init()
    {
        m_services.emplace(Tests::catalogueServices());
        Connector::SetInternetProbe([] { return true; });
        m_server.clearAnswers();
        m_server.clearRequests();
    }

    void cleanup() { m_services.reset(); }

    // The captcha comes from the first server of the list, in the current session.
    void captchaFromTheFirstServer()
    {
        m_server.answerWithFixture(QStringLiteral("/3.0/sess-acc-1/user/captcha"), QStringLiteral("captcha.json"));
        SessionControllerModule session;
        openSession(session);
        const auto captcha = Tests::awaitTask(session.ReloadCaptcha());
        QVERIFY(captcha);
        QCOMPARE(captcha->captcha_challenge, QStringLiteral("chal-1"));
        QCOMPARE(captcha->captcha_url, QStringLiteral("https://api.test.com/captcha/1.png"));
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests().value(0).request.method, QByteArray("GET"));
        QCOMPARE(m_server.requests().value(0).path, QByteArray("/3.0/sess-acc-1/user/captcha"));
    }

    // The registration goes to the first server with the five texts in the order given; the
    // answer comes back as the server gave it, an error answer with its number and text.
    void registrationSendsTheFormInOrder_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("errorno");
        QTest::addColumn<QString>("description");
        QTest::newRow("accepted: the answer as it came") << 200 << "report.json" << 0 << "";
        QTest::newRow("refused: the server's error number and text") << 400 << "register-error.json" << 4
                                                                     << "user name taken";
    }

    void registrationSendsTheFormInOrder()
    {
        QFETCH(int, status);
        QFETCH(QString, fixture);
        m_server.answerWithFixture(QStringLiteral("/3.0/sess-acc-1/user/register"), fixture, status);
        SessionControllerModule session;
        openSession(session);
        const auto answer = Tests::awaitTask(session.RegisterNewAccount(
            QStringLiteral("newuser"), QStringLiteral("n@test.org"), QStringLiteral("pa\"ss"),
            QStringLiteral("chal-1"), QStringLiteral("x7y")));
        QVERIFY(answer);
        QTEST(answer->errorno, "errorno");
        QTEST(answer->description, "description");
        QCOMPARE(m_server.requests().size(), 1);
        const auto& request = m_server.requests().value(0);
        QCOMPARE(request.path, QByteArray("/3.0/sess-acc-1/user/register"));
        QCOMPARE(request.request.method, QByteArray("POST"));
        QCOMPARE(request.request.body,
                 QByteArray("{\"username\":\"newuser\",\"email\":\"n@test.org\",\"password\":\"pa\\\"ss\","
                            "\"captcha_challenge\":\"chal-1\",\"captcha_solution\":\"x7y\"}"));
    }

    // Without a server to ask, or without a session, both operations fail and send nothing.
    void withoutServerOrSessionTheTaskFails_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("failure");
        QTest::newRow("no server list yet") << 0 << "no discovered server";
        QTest::newRow("an empty server list") << 1 << "no discovered server";
        QTest::newRow("a server list but no session") << 2 << "no session";
    }

    void withoutServerOrSessionTheTaskFails()
    {
        QFETCH(int, setup);
        SessionControllerModule session;
        if (setup == 1)
            openSession(session, {});
        if (setup == 2) {
            auto discovered = std::make_shared<Types::Session::DiscoveredServersModel>();
            discovered->server = QStringList{m_server.host()};
            session.CopyDiscoveredServersData(discovered);
        }
        QFETCH(QString, failure);
        QCOMPARE(Tests::awaitTask(failureOf(session.ReloadCaptcha())), failure);
        QCOMPARE(Tests::awaitTask(failureOf(session.RegisterNewAccount(QStringLiteral("u"), QStringLiteral("e"),
                                                                       QStringLiteral("p"), QStringLiteral("c"),
                                                                       QStringLiteral("s")))),
                 failure);
        QVERIFY(m_server.requests().isEmpty());
    }
};

CORVANE_TEST_MAIN(TestSessionControllerModuleAccounts)
#include "tst_SessionControllerModuleAccounts.moc"
