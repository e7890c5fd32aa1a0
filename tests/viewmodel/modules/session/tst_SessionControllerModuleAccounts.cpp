/*
 * Drives the session module's account operations (captcha, registration, Facebook sign-in) against
 * a fake server, a fake OAuth provider and a fake browser, and checks results, requests sent and
 * log lines. The fakes live as long as the test object and are set up once. Before each test or
 * data row, init() rebuilds the services and clears what the previous run recorded. A test then
 * sets the fakes' answers, gives a fresh module its server list and session, awaits the task and
 * inspects what the fakes recorded. The sign-in tests also search the log and the settings file
 * for the token or password.
 */
#include "api/requests/Connector.h"
#include "api/requests/Core.h"
#include "api/requests/ICorvaneClient.h"
#include "api/services/AppServices.h"
#include "common/device/Localization.h"
#include "common/settings/LocalSettings.h"
#include "platform/auth/SecretStore.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/api/ApiTestSetup.h"
#include "tests/helpers/TestBrowser.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/FakeCatalogueServer.h"
#include "tests/support/FakeOAuthProvider.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/TestKeyring.h"
#include "viewmodel/modules/session/SessionControllerModule.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

#include <optional>
#include <exception>

using namespace Corvane;
using Api::Requests::Connector;
using Common::LocalSettings;
using Tests::FakeCatalogueServer;
using Tests::FakeOAuthProvider;
using ViewModel::Modules::Session::SessionControllerModule;

// Initialised before main() runs, so the temporary home is set up ahead of any test code. The
// returned path is also the base of the keyring's run directory in initTestCase().
static const QString g_home = Corvane::Tests::useTemporaryHome();

// Lets the enum travel through QVariant, which addColumn() and QFETCH need for the "provider"
// column. The macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(FakeOAuthProvider::Answer)

namespace {

// The server routes below spell this id out in their paths, as in /3.0/sess-acc-1/user/captcha, so
// changing it means changing those literals and g_updatePath too.
const QString g_sessionId = QStringLiteral("sess-acc-1");

// The text of what the task threw; null when it ended without a failure.
template <typename T> QCoro::Task<QString> failureOf(QCoro::Task<T> task)
{
    // A coroutine keeps its exception until it is awaited, so the co_await has to be inside the
    // try. The task is taken by value and therefore lives in this coroutine's frame until it has
    // finished. Only types derived from std::exception become text; anything else passes on to the
    // awaiting test.
    try {
        co_await task;
    } catch (const std::exception& failure) {
        co_return QString::fromUtf8(failure.what());
    }
    co_return QString();
}

// The main page's password dialog: answers what it is told (null: the dialog was cancelled)
// and keeps what it was asked.
class PromptingClient final : public Api::ICorvaneClient {
public:
    // init() clears the prompts but not this text, so a test that gets as far as the dialog has to
    // set it first. Null and empty are different inputs here: QString() stands for a cancelled
    // dialog, QStringLiteral("") for a confirmed one with nothing typed.
    QString answer;
    QStringList prompts;

    void UpdateSessionUI(const QString&, const QString&, const std::shared_ptr<Types::Session::SessionDataModel>&) override
    {
    }
    void BlockUI(const QString&) override {}
    void UnblockUI() override {}
    QCoro::Task<> ShowWindowsLibraryError() override { co_return; }
    QCoro::Task<QString> PromptPasswordInput(const QString& title, const QString& message) override
    {
        // Recorded before answering, so a cancelled dialog counts as a prompt too. Title and
        // message are joined with " / " into one entry, and facebookOutcomes() builds its expected
        // text the same way.
        prompts << title + QStringLiteral(" / ") + message;
        co_return answer;
    }
    QCoro::Task<QString> PromptInput(const QString&, const QString&) override { co_return QString(); }
    QCoro::Task<QString> PromptMessage(const QString&, const QString&) override { co_return QString(); }
    QCoro::Task<bool> StartCorvane(Common::AppStartTrigger, bool, const QString&, const QString&,
                                   std::optional<Common::ActivePageName>) override
    {
        co_return false;
    }
};

// The server's answer to a Facebook token: the account kind it names and its error number.
QByteArray facebookAnswer(int errorno, const QByteArray& username)
{
    // The user name is inserted as it is, without JSON escaping, so it must hold no quote or
    // backslash. With 6 and "ann-fb" the text carries "errorno":6 and "username":"ann-fb", while
    // the inner facebook name stays "Ann B"; the differing names let a test tell which one ended
    // up in the result.
    return R"({"corvanelogin":"","description":"","erroraction":"","errorno":)" + QByteArray::number(errorno)
        + R"(,"facebook":{"name":"Ann B","permanent":false,"uid":"1001"},"password":"","type":"facebook","username":")"
        + username + R"("})";
}

const QString g_updatePath = QStringLiteral("/3.0/sess-acc-1/facebook/update");

} // namespace

// Qt Test calls the private slots: initTestCase() once at the start, then init() and cleanup()
// around each test function and each of its data rows, and cleanupTestCase() at the end. State set
// in one row therefore reaches the next unless init() resets it.
class TestSessionControllerModuleAccounts : public QObject {
    Q_OBJECT

    Tests::TestKeyring m_keyring;
    // Stays false when the keyring could not be started or its store is not persistent; the last
    // test then skips its look into the keyring and still runs its other checks.
    bool m_keyringRuns = false;
    // Optional so that init() can build the services anew for each row and cleanup() can destroy
    // them while the fakes are still alive.
    std::optional<Api::AppServices> m_services;
    FakeCatalogueServer m_server;
    FakeOAuthProvider m_provider;
    Tests::TestBrowser m_browser;
    PromptingClient m_client;

    QList<Tests::CatalogueRequest> updateRequests() const
    {
        QList<Tests::CatalogueRequest> out;
        for (const auto& request : m_server.requests()) {
            if (request.path == g_updatePath.toUtf8())
                out << request;
        }
        return out;
    }

    // The server's and the provider's requests, the log and the settings file hold no trace of it.
    void verifyNowhere(const QString& secret, const Tests::DiagnosticCapture& capture) const
    {
        // A failing QVERIFY in a helper returns from this function only: the test is marked as
        // failed, yet the calling slot runs on. The offending line is passed as the failure
        // message.
        for (const QString& line : capture.lines())
            QVERIFY2(!line.contains(secret), qPrintable(line));
        QVERIFY(!Tests::appLog().contains(secret));
        // Pending settings have to reach the disk first; without the flush the search could read
        // an older file and miss a secret that is about to be written.
        QVERIFY(Platform::SettingsContainer::local().flush());
        QFile file(Platform::SettingsContainer::local().filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains(secret.toUtf8()));
    }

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
        // The second entry is a host that is not the fake server. Tests that expect exactly one
        // request on m_server thereby show that the first entry was the one used.
        openSession(session, {m_server.host(), QStringLiteral("other.test.com:1")});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A private session bus with an unlocked keyring, before anything reaches the bus.
        if (m_keyring.start(g_home + QStringLiteral("/run"))) {
            // The keyring may need a moment after its start, so the check is repeated for up to
            // ten seconds. Only then is the shared instance asked whether it is persistent.
            QTRY_VERIFY_WITH_TIMEOUT(Platform::SecretStore(true).isPersistent(), 10000);
            m_keyringRuns = Platform::SecretStore::instance().isPersistent();
        }
        QVERIFY(m_server.start());
        QVERIFY(m_provider.start());
        Tests::useCatalogue({&m_server});
        LocalSettings::SetMachineUid(QStringLiteral("machine-1"));
        // The sign-in goes to the fake provider, as a developer points it at one.
        auto& local = Platform::SettingsContainer::local();
        local.setText(QStringLiteral("FacebookAppId"), QString::fromLatin1(FakeOAuthProvider::kAppId));
        local.setText(QStringLiteral("FacebookAuthorizeUrl"), m_provider.authorizeUrl().toString());
        local.setText(QStringLiteral("FacebookTokenUrl"), m_provider.tokenUrl().toString());
    }

    void cleanupTestCase() { m_keyring.stop(); }

    void init()
    {
        m_services.emplace(Tests::catalogueServices());
        // The connectivity answer is fixed to yes, so the outcome does not depend on the network
        // of the machine running the tests.
        Connector::SetInternetProbe([] { return true; });
        Api::Core::SetCorvaneClient(&m_client);
        m_server.clearAnswers();
        m_server.clearRequests();
        m_provider.clear();
        m_browser.clear();
        m_browser.setFollow(true);
        m_client.prompts.clear();
        // Undoes the 300 ms that the time-out row of facebookOutcomes() writes. Left in place,
        // that value would also apply to the rows after it, whose sign-ins are meant to complete.
        Platform::SettingsContainer::local().setText(QStringLiteral("FacebookLoginTimeoutMs"), QString());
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
        // The quote inside the password is deliberate: it makes the expected body below prove that
        // the text is JSON-escaped.
        const auto answer = Tests::awaitTask(session.RegisterNewAccount(
            QStringLiteral("newuser"), QStringLiteral("n@test.org"), QStringLiteral("pa\"ss"),
            QStringLiteral("chal-1"), QStringLiteral("x7y")));
        QVERIFY(answer);
        QTEST(answer->errorno, "errorno");
        QTEST(answer->description, "description");
        QCOMPARE(m_server.requests().size(), 1);
        // value(0) returns a copy, and binding it to a const reference keeps that copy alive to
        // the end of the function.
        const auto& request = m_server.requests().value(0);
        QCOMPARE(request.path, QByteArray("/3.0/sess-acc-1/user/register"));
        QCOMPARE(request.request.method, QByteArray("POST"));
        // Compared as raw bytes, because parsing the JSON would lose the order of the keys, which
        // is part of what is checked. The password pa"ss has to appear as pa\"ss in the body.
        QCOMPARE(request.request.body,
                 QByteArray("{\"username\":\"newuser\",\"email\":\"n@test.org\",\"password\":\"pa\\\"ss\","
                            "\"captcha_challenge\":\"chal-1\",\"captcha_solution\":\"x7y\"}"));
    }

    // Without a server to ask, or without a session, both operations fail and send nothing.
    void withoutServerOrSessionTheTaskFails_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("failure");
        // Neither the list nor the session is set in this row, and the expected text names the
        // server. The missing server is thus reported ahead of the missing session.
        QTest::newRow("no server list yet") << 0 << "no discovered server";
        QTest::newRow("an empty server list") << 1 << "no discovered server";
        QTest::newRow("a server list but no session") << 2 << "no session";
    }

    void withoutServerOrSessionTheTaskFails()
    {
        QFETCH(int, setup);
        SessionControllerModule session;
        // This overload sets the session id as well, so the empty list is the only thing lacking.
        // Setup 2 is the reverse: it copies a list by hand and leaves the session out.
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

    // Every ending of the Facebook sign-in. Only an account in use with a typed password gives
    // an answer; every other ending gives none with one log line naming the cause, and the
    // server hears of a token only once the provider gave one.
    void facebookOutcomes_data()
    {
        QTest::addColumn<FakeOAuthProvider::Answer>("provider");
        QTest::addColumn<bool>("browserComesBack");
        // A status of 0 marks the rows in which no token reaches the server; the test derives its
        // expected request count from it. "cause" is a piece of text the log line must contain,
        // and stays null in the one row that yields a credential.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("credential");
        QTest::addColumn<int>("prompts");
        QTest::addColumn<QString>("cause");

        const auto grant = FakeOAuthProvider::Answer::Grant;
        const QByteArray inUse = facebookAnswer(6, "ann-fb");
        QTest::newRow("the user denies at the provider: none, nothing sent to the server")
            << FakeOAuthProvider::Answer::Deny << true << 0 << QByteArray() << QString() << false << 0
            << "access_denied";
        QTest::newRow("the browser never comes back: none after the time-out, nothing sent")
            << grant << false << 0 << QByteArray() << QString() << false << 0 << "in time";
        QTest::newRow("a redirect with a wrong state: none, nothing sent")
            << FakeOAuthProvider::Answer::WrongState << true << 0 << QByteArray() << QString() << false << 0
            << "wrong state";
        QTest::newRow("the server takes the token (200): none, the sign-in unchanged")
            << grant << true << 200 << facebookAnswer(0, "ann-fb") << QString() << false << 0 << "status 200";
        // This row and the next differ only in null against empty typed text. Both show the dialog
        // once and both end with the same cause.
        QTest::newRow("account in use, the password dialog cancelled: none")
            << grant << true << 400 << inUse << QString() << false << 1 << "no password";
        QTest::newRow("account in use, the password left empty: none")
            << grant << true << 400 << inUse << QStringLiteral("") << false << 1 << "no password";
        QTest::newRow("account in use, a password typed: the answer with it and the server's user name")
            << grant << true << 400 << inUse << QStringLiteral("pw") << true << 1 << QString();
        // Together with the next row this shows that the dialog needs both conditions: 400 with
        // number 5 does not open it, nor does 200 with number 6; only 400 with number 6 does.
        QTest::newRow("another error number: none, no dialog")
            << grant << true << 400 << facebookAnswer(5, "ann-fb") << QString() << false << 0 << "error number 5";
        QTest::newRow("error number 6 with status 200: none, no dialog")
            << grant << true << 200 << inUse << QString() << false << 0 << "error number 6";
    }

    void facebookOutcomes()
    {
        QFETCH(FakeOAuthProvider::Answer, provider);
        QFETCH(bool, browserComesBack);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, typed);
        QFETCH(bool, credential);
        QFETCH(int, prompts);
        QFETCH(QString, cause);
        m_provider.setAnswer(provider);
        m_provider.setAccessToken("fb-token-7f3a9c");
        m_browser.setFollow(browserComesBack);
        // Keeps the row short: the sign-in gives up after 300 ms instead of waiting out the usual
        // time.
        if (!browserComesBack)
            Platform::SettingsContainer::local().setText(QStringLiteral("FacebookLoginTimeoutMs"), QStringLiteral("300"));
        Tests::HttpTestRoute route;
        route.status = status;
        route.body = answer;
        m_server.answer(g_updatePath, route);
        m_client.answer = typed;

        SessionControllerModule session;
        openSession(session);
        // A known starting state, so that the checks at the end can tell whether the operation
        // touched the signed-in flag or the user name.
        session.SetSignedIn(false);
        session.SetUserName(QStringLiteral("before"));
        Tests::DiagnosticCapture capture;
        const auto model = Tests::awaitTask(session.GetFacebookCredential());
        // Stopped as soon as the task is done, so the lines examined below are those of the
        // sign-in alone.
        capture.stop();

        QCOMPARE(bool(model), credential);
        QCOMPARE(m_client.prompts.size(), prompts);
        if (prompts) {
            QCOMPARE(m_client.prompts.constFirst(),
                     Common::Localization::GetString(QStringLiteral("facebookAPI_dialogueAccountInUse_Title"))
                         + QStringLiteral(" / ")
                         + Common::Localization::GetString(QStringLiteral("facebookAPI_dialogueAccountInUse_Message")));
        }
        const bool tokenGiven = status != 0;
        // Both counts are needed: the first shows that the update path was called once, the second
        // that nothing else was sent. The denial row has status 0 and expects 0 and 0; the row
        // with a typed password has 400 and expects 1 and 1.
        QCOMPARE(updateRequests().size(), tokenGiven ? 1 : 0);
        QCOMPARE(m_server.requests().size(), tokenGiven ? 1 : 0);
        if (tokenGiven) {
            const QJsonObject sent = QJsonDocument::fromJson(updateRequests().constFirst().request.body).object();
            QCOMPARE(sent.value(QStringLiteral("fb_access_token")).toString(), QStringLiteral("fb-token-7f3a9c"));
            // The flag has to travel as the text "true". For a JSON boolean toString() gives an
            // empty string, and the comparison would fail.
            QCOMPARE(sent.value(QStringLiteral("remap")).toString(), QStringLiteral("true"));
            QCOMPARE(updateRequests().constFirst().request.method, QByteArray("POST"));
        }
        // Holds for every row, the denied and timed-out ones included: the browser is opened once
        // and there is no second attempt.
        QCOMPARE(m_browser.opened().size(), 1);
        // The spaces between the scopes are percent-encoded in the address, so the value is read
        // fully decoded. QUrlQuery leaves a plus sign as it is, so scopes joined with "+" would
        // not match.
        QCOMPARE(QUrlQuery(m_browser.opened().constFirst()).queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded),
                 QStringLiteral("public_profile user_friends email"));
        if (credential) {
            QCOMPARE(model->password, typed);
            QCOMPARE(model->username, QStringLiteral("ann-fb"));
            QCOMPARE(model->errorno, 6);
            QVERIFY(!capture.shortTexts().contains(QStringLiteral("Facebook sign-in gave no credential")));
        } else {
            QCOMPARE(capture.shortTexts().count(QStringLiteral("Facebook sign-in gave no credential")), 1);
            // Prefix and cause must be in the same line; a cause logged elsewhere does not count.
            // An empty cause would match any such line, so a row without a credential needs a
            // cause text.
            bool named = false;
            for (const QString& line : capture.lines())
                named = named || (line.startsWith(QStringLiteral("Facebook sign-in gave no credential")) && line.contains(cause));
            QVERIFY2(named, qPrintable(capture.lines().join(u'\n')));
        }
        // This operation signs nobody in: the caller does, with the answer.
        QVERIFY(!session.SignedIn());
        QCOMPARE(session.UserName(), QStringLiteral("before"));
        verifyNowhere(QStringLiteral("fb-token-7f3a9c"), capture);
    }

    // Without a server to hand the token to, the browser is not opened and nothing is asked.
    void facebookWithoutSessionOpensNothing()
    {
        SessionControllerModule session;
        Tests::DiagnosticCapture capture;
        // The state is the one in which ReloadCaptcha() throws, but here the expected result is an
        // empty one plus a single log line.
        QVERIFY(!Tests::awaitTask(session.GetFacebookCredential()));
        capture.stop();
        QVERIFY(m_browser.opened().isEmpty());
        QVERIFY(m_server.requests().isEmpty());
        QCOMPARE(capture.shortTexts().count(QStringLiteral("Facebook sign-in gave no credential")), 1);
    }

    // The typed password of an account in use goes into the answer only; the caller's sign-in
    // stores it as the user's password, in the keyring, never in the settings file or a log line.
    void typedPasswordStaysOutOfTheFileAndTheLog()
    {
        // Long and distinctive, since verifyNowhere() searches for it as a substring; a short text
        // such as the "pw" of the table could turn up by chance.
        const QString typed = QStringLiteral("typed-pw-90210");
        m_provider.setAccessToken("fb-token-55e1");
        Tests::HttpTestRoute route;
        route.status = 400;
        route.body = facebookAnswer(6, "ann-fb");
        m_server.answer(g_updatePath, route);
        m_client.answer = typed;

        SessionControllerModule session;
        openSession(session);
        Tests::DiagnosticCapture capture;
        const auto model = Tests::awaitTask(session.GetFacebookCredential());
        QVERIFY(model);
        QCOMPARE(model->password, typed);
        // What the session start does with an accepted sign-in.
        session.UpdateSessionUI(model->username, model->password, session.SessionData());
        // Stopped only after the sign-in has been stored, so lines logged while saving the
        // password are searched as well.
        capture.stop();
        QCOMPARE(LocalSettings::UserName(), QStringLiteral("ann-fb"));
        QCOMPARE(LocalSettings::UserPassword(), typed);
        if (m_keyringRuns)
            QCOMPARE(Platform::SecretStore(true).read(QStringLiteral("UserPassword")).secret, typed);
        // Has to come after the password was stored, since the flush inside the helper is what
        // brings that change to the file being searched.
        verifyNowhere(typed, capture);
        verifyNowhere(QStringLiteral("fb-token-55e1"), capture);
    }
};

// The class is defined in this source file, so the generated .moc has to be included here, after
// the definition; without it the Q_OBJECT members would have no code to link to.
CORVANE_TEST_MAIN(TestSessionControllerModuleAccounts)
#include "tst_SessionControllerModuleAccounts.moc"
