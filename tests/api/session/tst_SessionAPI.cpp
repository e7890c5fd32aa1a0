/*
 * Sends session requests to a local fake catalogue server and checks both ends: the bytes that
 * arrive, and what the answer does to the Core state, the client callback and the log. Each case
 * builds fresh services in init and points them at the client, clock and server, which live as
 * long as the test object and so are reset there. New-session cases run with the regular lane
 * frozen, while the retry case opens it itself. The cyclic cases pass in their own wait function,
 * so the back-off is checked from the requested seconds without sleeping.
 */
#include "api/requests/Connector.h"
#include "api/requests/Core.h"
#include "api/requests/ICorvaneClient.h"
#include "api/services/AppServices.h"
#include "api/session/SessionAPI.h"
#include "platform/core/Clock.h"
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
using Api::Session::SessionAPI;
using Common::HttpRequestSpace;
using Common::LocalSettings;
using Tests::FakeCatalogueServer;
using Tests::HttpTestRoute;

// A namespace-scope initialiser runs before main, so the temporary home is requested before a test
// slot can touch settings or the log.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// The main page as the session request sees it: only the session callback counts here.
class RecordingClient : public Api::ICorvaneClient {
public:
    QStringList sessions;

    void UpdateSessionUI(const QString& username, const QString& password,
                         const std::shared_ptr<Types::Session::SessionDataModel>& sessionData) override
    {
        // A null model is recorded with an empty jid, as "u1/pw/", so an unexpected call shows up
        // as a wrong entry instead of a crash.
        sessions << username + u'/' + password + u'/' + (sessionData ? sessionData->jid : QString());
    }
    void BlockUI(const QString&) override {}
    void UnblockUI() override {}
    // The coroutine overrides finish without suspending, so code that awaits the client goes on at
    // once with an empty or false result.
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

} // namespace

class TestSessionAPI : public QObject {
    Q_OBJECT

    std::optional<Api::AppServices> m_services;
    FakeCatalogueServer m_server;
    Platform::FixedClock m_clock;
    RecordingClient m_client;

    // Only the password and the old session id vary between cases. The fixed arguments reappear in
    // the expected JSON of body_data, so the two must change together. An empty optional and an
    // empty string are different inputs here: the first leaves old_session_id out of the body, the
    // second sends it empty.
    QCoro::Task<std::shared_ptr<Types::Session::SessionDataModel>> newSession(std::optional<QString> old,
                                                                              QString password = QStringLiteral("pw"))
    {
        return SessionAPI::NewSession(HttpRequestSpace::SERVICE, QStringLiteral("u1"), password,
                                      QStringLiteral("uid-1"), QStringLiteral("mid-1"), m_server.host(), old);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // QVERIFY returns from the slot on failure, so the catalogue is not set to a server that
        // never started.
        QVERIFY(m_server.start());
        Tests::useCatalogue({&m_server});
    }

    // Each case has services of its own: this client and clock, frozen as during a session start.
    void init()
    {
        // The services come first because the setters below are meant for this new instance; a
        // value set earlier would belong to the previous one.
        m_services.emplace(Tests::catalogueServices());
        Connector::SetInternetProbe([] { return true; });
        Core::SetCorvaneVersion(QStringLiteral("1.2.3.4"));
        Core::SetCorvaneClient(&m_client);
        Platform::Clock::setCurrent(&m_clock);
        // A new session has to get through while regular requests are held back. The body and
        // answers cases keep this freeze and still expect their request to arrive.
        Connector::SetFreezeStateForRegularRequests(true);
        m_server.clearAnswers();
        m_server.clearRequests();
        m_client.sessions.clear();
        // Marker values: if they are still there after a call, the answer did not replace the
        // session id or the server.
        Core::SetSessionID(QStringLiteral("before"));
        Core::SetCorvaneServer(QStringLiteral("before-server"));
        m_clock.setUtc(QDateTime(QDate(2017, 11, 15), QTime(15, 4, 5, 123), Qt::UTC));
    }

    // Dropping the services here ends their life before the client and clock they were given,
    // which are members of the test object.
    void cleanup() { m_services.reset(); }

    // The rows hold the whole body as text, so key order and number of keys are fixed as well as
    // the values. The theme rows show that just the exact spelling "Light" gives the light icon
    // set: "light" in lower case ends up dark.
    void body_data()
    {
        QTest::addColumn<QString>("old");
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("body");
        // The text stops before the closing brace, because each row appends its own tail: the
        // optional old_session_id, then the skin. %1 is the language and %2 the UTC time with
        // milliseconds.
        const QString head = QStringLiteral(
            R"({"username":"u1","password":"pw","language":"%1","corvane_kind":"MetroUWP","corvane_version":"1.2.3.4","user_uuid":"uid-1","machine_uuid":"mid-1","time":"%2")");
        QTest::newRow("no old session, Light, no language")
            << QString() << "Light" << QString() << QTime(15, 4, 5, 123)
            << head.arg("", "2017-11-15 15:04:05.123Z") + R"(,"skin":{"iconset":"light"}})";
        // The literal "" becomes an empty but non-null QString, unlike the QString() in the first
        // row. body() relies on that difference to choose between an empty string and no old
        // session.
        QTest::newRow("empty old session, Dark")
            << ""
            << "Dark"
            << "de" << QTime(15, 4, 5, 123)
            << head.arg("de", "2017-11-15 15:04:05.123Z") + R"(,"old_session_id":"","skin":{"iconset":"dark"}})";
        QTest::newRow("old session, another theme")
            << "s-old"
            << "light"
            << "de" << QTime(15, 4, 5, 123)
            << head.arg("de", "2017-11-15 15:04:05.123Z") + R"(,"old_session_id":"s-old","skin":{"iconset":"dark"}})";
        // Server-bound times are on the 24-hour clock.
        QTest::newRow("half past midnight")
            << QString() << "Light" << QString() << QTime(0, 30)
            << head.arg("", "2017-11-15 00:30:00.000Z") + R"(,"skin":{"iconset":"light"}})";
        // A 12-hour format would print 01:00 here and 12:30 in the row above, so the two rows
        // together catch it.
        QTest::newRow("one in the afternoon")
            << QString() << "Light" << QString() << QTime(13, 0)
            << head.arg("", "2017-11-15 13:00:00.000Z") + R"(,"skin":{"iconset":"light"}})";
    }

    void body()
    {
        QFETCH(QString, old);
        QFETCH(QString, theme);
        QFETCH(QString, language);
        QFETCH(QTime, time);
        LocalSettings::SetAppThemeStyle(theme);
        LocalSettings::SetLanguage(language);
        // Replaces the time set in init with the row's own, and has to happen before the request
        // is built.
        m_clock.setUtc(QDateTime(QDate(2017, 11, 15), time, Qt::UTC));
        m_server.answerWithFixture(QStringLiteral("/3.0/session/new"), QStringLiteral("session.json"));
        // The model is ignored, since this case is about the request; the answer only has to let
        // the call finish.
        Tests::awaitTask(newSession(old.isNull() ? std::nullopt : std::optional<QString>(old)));
        const auto seen = m_server.requests();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].path, QByteArray("/3.0/session/new"));
        QCOMPARE(seen[0].request.header("Host"), m_server.host().toUtf8());
        QVERIFY(seen[0].signatureValid);
        QTEST(QString::fromUtf8(seen[0].request.body), "body");
    }

    // The quote, backslash, slash and non-ASCII letter all touch JSON escaping or encoding. The
    // sent body is parsed back before comparing, so the case fixes the value that arrives and not
    // the escape style.
    void passwordTravelsAsItIs()
    {
        const QString password = QStringLiteral("p\"a\\ss/\u00e9");
        m_server.answerWithFixture(QStringLiteral("/3.0/session/new"), QStringLiteral("session.json"));
        Tests::awaitTask(newSession(std::nullopt, password));
        const auto seen = m_server.requests();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(seen[0].request.body).object().value(QStringLiteral("password")).toString(),
                 password);
        QVERIFY(!Tests::appLog().contains(password));
    }

    // An errorno of -1 stands for "no model", see answers(). The rows separate three outcomes that
    // do not move together: whether a model is returned, whether the Core state changes, and which
    // log line is written.
    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("errorno");
        QTest::addColumn<int>("uiCalls");
        QTest::addColumn<QString>("sessionId");
        QTest::addColumn<QString>("logLine");
        // The line break directly after the brackets keeps this text from matching the failure
        // line, where a colon follows, so the two can be counted apart.
        const QString ok = QStringLiteral("InitialDataCaller : NewSession()\r\n");
        const QString failed = QStringLiteral(
            "InitialDataCaller : NewSession(): ERROR: Cannot get session information\r\n");
        QTest::newRow("200 session") << 200 << "session.json" << false << 0 << 1 << "S3cr3tSess10n" << ok;
        // A 200 answer is applied even with a non-zero errorno: the session id becomes empty, but
        // the client is not called.
        QTest::newRow("200 errorno 7") << 200 << "session-authfail.json" << false << 7 << 0 << "" << ok;
        // The same body under status 401 still yields a model with errorno 7, yet the session id
        // stays as it was and the failure line is logged.
        QTest::newRow("401 errorno 7") << 401 << "session-authfail.json" << false << 7 << 0 << "before" << failed;
        QTest::newRow("200 empty") << 200 << "" << false << -1 << 0 << "before" << ok;
        // The status is irrelevant in this row, as the connection closes before an answer is sent.
        QTest::newRow("no answer") << 200 << "" << true << -1 << 0 << "before" << failed;
    }

    void answers()
    {
        QFETCH(int, status);
        QFETCH(QString, fixture);
        QFETCH(bool, closes);
        QFETCH(QString, sessionId);
        QFETCH(QString, logLine);
        HttpTestRoute route;
        route.status = status;
        route.body = fixture.isEmpty() ? QByteArray() : FakeCatalogueServer::fixture(fixture);
        route.closeWithoutAnswer = closes;
        m_server.answer(QStringLiteral("/3.0/session/new"), route);
        // The log may already hold this line from earlier rows, so the check below looks for
        // exactly one more and not for a total.
        const int logged = Tests::appLog().count(logLine);

        const auto model = Tests::awaitTask(newSession(std::nullopt));

        QTEST(model ? model->errorno : -1, "errorno");
        QTEST(int(m_client.sessions.size()), "uiCalls");
        if (!m_client.sessions.isEmpty())
            QCOMPARE(m_client.sessions.first(), QStringLiteral("u1/pw/user@xmpp.test.com"));
        QCOMPARE(Core::SessionID(), sessionId);
        // The server changes together with the session id, so the marker in one decides what is
        // expected of the other.
        QCOMPARE(Core::CorvaneServer(), sessionId == u"before" ? QStringLiteral("before-server") : m_server.host());
        const QString log = Tests::appLog();
        QCOMPARE(log.count(logLine), logged + 1);
        QVERIFY(!log.contains(QStringLiteral("S3cr3tSess10n")));
        // The answer is logged with the session id blanked: the key has to be present with an
        // empty value, while the id itself must not appear.
        if (fixture == u"session.json")
            QVERIFY(log.contains(QStringLiteral("\"session_id\":\"\"")));
    }

    // okayAt: the attempt (from 1) whose answer is okay; 0 for none.
    void cyclicRetryBacksOffUntilAnOkayAnswer_data()
    {
        QTest::addColumn<int>("okayAt");
        QTest::newRow("okay at once: no wait") << 1;
        QTest::newRow("okay at the third attempt: two waits") << 3;
        QTest::newRow("never okay: ten attempts, ten waits, none") << 0;
    }

    void cyclicRetryBacksOffUntilAnOkayAnswer()
    {
        QFETCH(int, okayAt);
        Connector::SetFreezeStateForRegularRequests(false);
        const QString path = QStringLiteral("/3.0/sess-1/session/cyclic");
        HttpTestRoute failing;
        failing.status = 500;
        HttpTestRoute okay;
        okay.body = "{\"errorno\":0}";
        m_server.answer(path, okayAt == 1 ? okay : failing);
        QList<qint64> waits;
        // Stands in for the real pause. It records the requested seconds, and since it captures
        // locals by reference, those must live until awaitTask returns.
        const SessionAPI::Wait wait = [&](std::chrono::seconds pause) -> QCoro::Task<> {
            waits << pause.count();
            // A failed REGULAR request freezes the lane until the app unfreezes it; here
            // that happens during the pause.
            Connector::SetFreezeStateForRegularRequests(false);
            // Swaps the answer just before the attempt that should succeed. With okayAt 3, the
            // second pause makes 2 + 1 == 3, so the third attempt gets the okay route. For 1 and 0
            // this never matches, because the sum is at least 2.
            if (waits.size() + 1 == okayAt)
                m_server.answer(path, okay);
            co_return;
        };

        const auto response = Tests::awaitTask(SessionAPI::GetSessionCyclically(
            QStringLiteral("https://") + m_server.host() + path, QStringLiteral("{\"a\":1}"), m_server.host(), wait));

        const int attempts = okayAt == 0 ? 10 : okayAt;
        const auto seen = m_server.requests();
        QCOMPARE(seen.size(), attempts);
        for (const auto& request : seen) {
            QCOMPARE(request.request.method, QByteArray("POST"));
            QCOMPARE(request.request.body, QByteArray("{\"a\":1}"));
            QVERIFY(request.signatureValid);
        }
        // A success needs no pause after it, so three attempts mean two waits. When all ten fail,
        // the tenth is followed by a pause too.
        QCOMPARE(waits.size(), okayAt == 0 ? 10 : okayAt - 1);
        // Wait k has to lie in [2^k, 2^(k+1)): 1 s first, then 2 to 3 s, then 4 to 7 s, up to 512
        // to 1023 s for the tenth. A range is checked because the exact value inside it is left
        // open.
        for (int k = 0; k < waits.size(); ++k)
            QVERIFY2(waits[k] >= (qint64(1) << k) && waits[k] < (qint64(2) << k),
                     qPrintable(QStringLiteral("wait %1 lasted %2 s").arg(k + 1).arg(waits[k])));
        QCOMPARE(response.has_value(), okayAt != 0);
        if (response) {
            QVERIFY(response->IsOkay);
            QCOMPARE(response->JsonData, QStringLiteral("{\"errorno\":0}"));
        }
    }

    // A REGULAR request while frozen is no answer: each attempt fails without traffic.
    void cyclicRetryWhileFrozenSendsNothing()
    {
        int waits = 0;
        // Unlike the wait in the case above, this one leaves the lane frozen by init, so the full
        // ten attempts run out without a request.
        const SessionAPI::Wait wait = [&](std::chrono::seconds) -> QCoro::Task<> {
            ++waits;
            co_return;
        };
        const auto response = Tests::awaitTask(
            SessionAPI::GetSessionCyclically(QStringLiteral("https://") + m_server.host() + QStringLiteral("/3.0/s/x"),
                                             QString(), m_server.host(), wait));
        QVERIFY(!response);
        QCOMPARE(waits, 10);
        QVERIFY(m_server.requests().isEmpty());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// the definition.
CORVANE_TEST_MAIN(TestSessionAPI)
#include "tst_SessionAPI.moc"
