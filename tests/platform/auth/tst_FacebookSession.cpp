/*
 * Drives FacebookSession::login() through a complete OAuth sign-in inside one process and checks
 * the result, the requests made and what is left behind. The session opens an authorize address in
 * the test browser, the fake provider redirects to the session's loopback listener, and the code
 * that arrives is traded for a token. QCoro::waitFor() runs an event loop, so these parts can make
 * progress while a test waits. Provider, browser and keyring are shared by the tests:
 * initTestCase() starts them, and init() resets the provider and the browser before each row. Qt
 * messages are gathered for the whole run.
 */
#include "platform/auth/FacebookSession.h"
#include "platform/auth/SecretStore.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/helpers/TestBrowser.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DiagnosticCapture.h"
#include "tests/support/FakeOAuthProvider.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/TestKeyring.h"

#include <QCoroTask>
#include <QFile>
#include <QMutex>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

#include <chrono>
#include <thread>

using namespace Corvane;
using Platform::FacebookLoginEnd;
using Platform::FacebookLoginResult;
using Platform::FacebookSession;
using Platform::FacebookSessionSettings;
using Platform::SecretStore;
using Tests::FakeOAuthProvider;

// Runs during static initialisation, so useTemporaryHome() has been called before main() starts
// and before a test opens settings or secrets. The keyring gets a directory below this path.
static const QString g_home = Corvane::Tests::useTemporaryHome();

// Lets these enums be used as data columns with addColumn() and QFETCH.
Q_DECLARE_METATYPE(FakeOAuthProvider::Answer)
Q_DECLARE_METATYPE(Platform::FacebookLoginEnd)

namespace {

// The order matters: the sign-in test compares the scope parameter with these names joined by
// spaces.
const QStringList g_permissions{QStringLiteral("public_profile"), QStringLiteral("user_friends"),
                                QStringLiteral("email")};

// Every Qt message of the process, to show that none holds the token.
QMutex g_messagesMutex;
// Guarded by g_messagesMutex, since Qt may call the handler from any thread.
QStringList g_messages;
QtMessageHandler g_previousHandler = nullptr;

// Keeps a copy of the message, then passes it on to the handler that was installed before. The
// lock ends before the hand-over, so other threads need not wait for the previous handler's
// output.
void keepMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker lock(&g_messagesMutex);
        g_messages << message;
    }
    // Still null if a message arrives between the installation of this handler and the assignment
    // of its predecessor.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

QStringList messages()
{
    // Returns a copy, so callers walk the list without the lock while new messages may still be
    // added.
    QMutexLocker lock(&g_messagesMutex);
    return g_messages;
}

// The redirect address the app put into the authorize page's address.
QUrl redirectOf(const QUrl& authorize)
{
    return QUrl(QUrlQuery(authorize).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
}

// Tells whether something still listens on the loopback port. The system completes a connection to
// a listening socket without the listener's code running, so a listener in this same thread would
// be noticed although the thread blocks here. A closed port is normally refused well before the 2
// s are over.
bool acceptsConnections(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(2000);
}

} // namespace

// The browser sign-in against the fake provider on loopback, the test playing the browser.
class TestFacebookSession : public QObject {
    Q_OBJECT

    Tests::TestKeyring m_keyring;
    // Stays false when the keyring could not be started; the check of the stored token is then
    // left out and the other checks still run.
    bool m_keyringRuns = false;
    FakeOAuthProvider m_provider;
    Tests::TestBrowser m_browser;

    // Points a session at the fake provider. The default of 20 s leaves ample room for a loopback
    // sign-in, so a test that wants the time-out passes a short one.
    FacebookSessionSettings settings(std::chrono::milliseconds timeout = std::chrono::seconds(20)) const
    {
        FacebookSessionSettings out;
        out.appId = QString::fromLatin1(FakeOAuthProvider::kAppId);
        out.authorizeUrl = m_provider.authorizeUrl();
        out.tokenUrl = m_provider.tokenUrl();
        out.timeout = timeout;
        return out;
    }

    // No line of the log or of Qt's messages and nothing in the settings file holds the token.
    void verifyTokenNowhere(const QByteArray& token, const Tests::DiagnosticCapture& capture) const
    {
        // A failed QVERIFY2 returns from this helper alone; the test is marked as failed and its
        // caller carries on.
        for (const QString& line : capture.lines())
            QVERIFY2(!line.contains(QString::fromLatin1(token)), qPrintable(line));
        for (const QString& line : messages())
            QVERIFY2(!line.contains(QString::fromLatin1(token)), qPrintable(line));
        // Settings are flushed first, so that the file holds what was set so far when it is
        // searched.
        QVERIFY(Platform::SettingsContainer::local().flush());
        QFile file(Platform::SettingsContainer::local().filePath());
        if (file.open(QIODevice::ReadOnly))
            QVERIFY(!file.readAll().contains(token));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Installed ahead of everything else, so that messages from starting the keyring and the
        // provider are kept too.
        g_previousHandler = qInstallMessageHandler(keepMessage);
        if (m_keyring.start(g_home + QStringLiteral("/run"))) {
            // The keyring needs time to come up. Each retry builds a new SecretStore, and the
            // shared instance is asked only after one of them has reached the service.
            QTRY_VERIFY_WITH_TIMEOUT(SecretStore(true).isPersistent(), 10000);
            m_keyringRuns = SecretStore::instance().isPersistent();
        }
        QVERIFY(m_provider.start());
        // Something of ours in the settings file, so that it exists to be read.
        Platform::SettingsContainer::local().setText(QStringLiteral("Language"), QStringLiteral("en-US"));
    }

    void cleanupTestCase()
    {
        m_keyring.stop();
        qInstallMessageHandler(g_previousHandler);
    }

    // Runs before every test function and every data row, so the request and page counts compared
    // in a test belong to that row alone. Following the redirect is the default; tests where the
    // browser must not come back switch it off.
    void init()
    {
        m_provider.clear();
        m_browser.clear();
        m_browser.setFollow(true);
    }

    // The whole flow: the authorize page gets the app id, the permissions in their order, a
    // state and a loopback redirect; the code is traded once; the token is kept in the secret
    // store; the listener is closed afterwards.
    void signInGivesTheToken()
    {
        // A value that occurs nowhere else, so finding it in a log or file can only mean that the
        // token got there.
        m_provider.setAccessToken("fb-token-secret-0815");
        FacebookSession session(settings());
        // Drops a token kept from an earlier sign-in, so that isLoggedIn() below speaks of this
        // one.
        session.logout();
        Tests::DiagnosticCapture capture;
        const FacebookLoginResult result = QCoro::waitFor(session.login(g_permissions));
        capture.stop();
        QVERIFY2(result.succeeded(), qPrintable(result.reason));
        QCOMPARE(result.accessToken, QStringLiteral("fb-token-secret-0815"));
        QCOMPARE(session.accessToken(), QStringLiteral("fb-token-secret-0815"));
        QVERIFY(session.isLoggedIn());
        // A second store reads the value back, which shows that it reached the keyring and is not
        // just held by the session.
        if (m_keyringRuns)
            QCOMPARE(SecretStore(true).read(QStringLiteral("FacebookAccessToken")).secret, result.accessToken);

        QCOMPARE(m_browser.opened().size(), 1);
        const QUrl authorize = m_browser.opened().constFirst();
        const QUrlQuery query(authorize);
        QCOMPARE(query.queryItemValue(QStringLiteral("client_id")), QString::fromLatin1(FakeOAuthProvider::kAppId));
        // The scope has to be decoded, as the separators between the permissions are encoded in
        // the address.
        QCOMPARE(query.queryItemValue(QStringLiteral("scope"), QUrl::FullyDecoded),
                 QStringLiteral("public_profile user_friends email"));
        QVERIFY(!query.queryItemValue(QStringLiteral("state")).isEmpty());
        const QUrl redirect = redirectOf(authorize);
        QCOMPARE(redirect.scheme(), QStringLiteral("http"));
        QCOMPARE(redirect.host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(m_provider.tokenRequests().size(), 1);
        QCOMPARE(m_provider.tokensIssued(), 1);
        // The port is known from the redirect address alone, as the test does not choose it.
        QVERIFY(!acceptsConnections(static_cast<quint16>(redirect.port())));
        verifyTokenNowhere("fb-token-secret-0815", capture);
    }

    // Every way a sign-in ends without a token: nothing is traded for a token that should not
    // be, the reason names the cause, the listener is closed, no token is kept.
    void signInWithoutToken_data()
    {
        QTest::addColumn<FakeOAuthProvider::Answer>("answer");
        QTest::addColumn<bool>("follow");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<FacebookLoginEnd>("end");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("tokenRequests");

        QTest::newRow("the user denies: refused, no token request")
            << FakeOAuthProvider::Answer::Deny << true << 20000 << FacebookLoginEnd::Refused << "access_denied" << 0;
        // The browser does not follow here, so the 300 ms run out; the other rows have 20000 ms
        // and end for their own reason.
        QTest::newRow("the browser never comes back: timed out by the setting")
            << FakeOAuthProvider::Answer::Grant << false << 300 << FacebookLoginEnd::TimedOut << "in time" << 0;
        QTest::newRow("a redirect with a state the app never sent: dropped, no token request")
            << FakeOAuthProvider::Answer::WrongState << true << 20000 << FacebookLoginEnd::Failed << "wrong state" << 0;
        // The one row with a token request: the code looks usable to the app, and the provider
        // turns it down. The count is therefore 1 while tokensIssued() stays 0.
        QTest::newRow("a code given for another redirect: the provider refuses to trade it")
            << FakeOAuthProvider::Answer::ForeignCode << true << 20000 << FacebookLoginEnd::Failed
            << "token request failed" << 1;
    }

    void signInWithoutToken()
    {
        QFETCH(FakeOAuthProvider::Answer, answer);
        QFETCH(bool, follow);
        QFETCH(int, timeoutMs);
        QFETCH(FacebookLoginEnd, end);
        QFETCH(QString, reason);
        QFETCH(int, tokenRequests);
        m_provider.setAnswer(answer);
        m_browser.setFollow(follow);
        FacebookSession session(settings(std::chrono::milliseconds(timeoutMs)));
        // An earlier test may have left a token in the store, which would make the isLoggedIn()
        // check fail for the wrong reason.
        session.logout();
        const FacebookLoginResult result = QCoro::waitFor(session.login(g_permissions));
        QCOMPARE(result.end, end);
        // Only a part of the reason is compared, so the wording around it may change.
        QVERIFY2(result.reason.contains(reason), qPrintable(result.reason));
        QVERIFY(result.accessToken.isNull());
        QVERIFY(!session.isLoggedIn());
        QCOMPARE(m_provider.tokenRequests().size(), tokenRequests);
        QCOMPARE(m_provider.tokensIssued(), 0);
        QCOMPARE(m_browser.opened().size(), 1);
        QVERIFY(!acceptsConnections(static_cast<quint16>(redirectOf(m_browser.opened().constFirst()).port())));
    }

    // A cancel while the browser is open ends the sign-in at once, from another thread as well.
    void cancelEndsTheSignIn()
    {
        // The page is opened but not followed, which leaves the sign-in waiting for a redirect
        // until the cancel comes.
        m_browser.setFollow(false);
        FacebookSession session(settings());
        Platform::CancellationSource source;
        // The task starts running at the call and is kept, not awaited, so that the test can act
        // while the sign-in is under way.
        auto task = session.login(g_permissions, source.get_token());
        // Waiting for the page places the cancel in the middle of the sign-in and not before it,
        // which is the next test's case.
        QTRY_COMPARE(m_browser.opened().size(), 1);
        // join() returns when request_stop() has finished on the other thread, so the stop is in
        // place before the wait for the result.
        std::thread([&source] { source.request_stop(); }).join();
        const FacebookLoginResult result = QCoro::waitFor(std::move(task));
        QCOMPARE(result.end, FacebookLoginEnd::Cancelled);
        QVERIFY(result.accessToken.isNull());
        QVERIFY(!acceptsConnections(static_cast<quint16>(redirectOf(m_browser.opened().constFirst()).port())));
        QVERIFY(m_provider.authorizeRequests().isEmpty());
    }

    void cancelledBeforeTheStartOpensNothing()
    {
        FacebookSession session(settings());
        Platform::CancellationSource source;
        // Stopped before login() is called, so the sign-in has to look at the token before it
        // opens a page.
        source.request_stop();
        const FacebookLoginResult result = QCoro::waitFor(session.login(g_permissions, source.get_token()));
        QCOMPARE(result.end, FacebookLoginEnd::Cancelled);
        QVERIFY(m_browser.opened().isEmpty());
    }

    // Settings that cannot work, or that would send the code in the clear, open no browser.
    void unusableSettingsOpenNothing_data()
    {
        QTest::addColumn<QString>("appId");
        QTest::addColumn<QString>("authorize");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("reason");
        // Each row spoils one value and leaves the others usable, so the expected reason can come
        // from that value alone.
        QTest::newRow("no app id") << "" << "https://www.example.com/oauth" << "https://graph.example.com/token"
                                   << "no application id";
        QTest::newRow("an authorize page over plain http elsewhere")
            << "app" << "http://www.example.com/oauth" << "https://graph.example.com/token" << "authorize address";
        QTest::newRow("a token endpoint over plain http elsewhere")
            << "app" << "https://www.example.com/oauth" << "http://graph.example.com/token" << "token address";
    }

    void unusableSettingsOpenNothing()
    {
        QFETCH(QString, appId);
        QFETCH(QString, authorize);
        QFETCH(QString, token);
        QFETCH(QString, reason);
        FacebookSessionSettings unusable;
        unusable.appId = appId;
        unusable.authorizeUrl = QUrl(authorize);
        unusable.tokenUrl = QUrl(token);
        FacebookSession session(unusable);
        // The result is a normal return with Failed and a reason, not an exception, and the
        // browser check shows that the settings were judged before a page was opened.
        const FacebookLoginResult result = QCoro::waitFor(session.login(g_permissions));
        QCOMPARE(result.end, FacebookLoginEnd::Failed);
        QVERIFY2(result.reason.contains(reason), qPrintable(result.reason));
        QVERIFY(m_browser.opened().isEmpty());
    }

    // A developer points the sign-in at another provider with local settings of the same names
    // as the packaged values; the time-out is a setting too.
    void localSettingsReplaceThePackagedValues()
    {
        auto& local = Platform::SettingsContainer::local();
        local.setText(QStringLiteral("FacebookAppId"), QStringLiteral("dev-app"));
        local.setText(QStringLiteral("FacebookAuthorizeUrl"), QStringLiteral("http://127.0.0.1:9/auth"));
        local.setText(QStringLiteral("FacebookTokenUrl"), QStringLiteral("http://127.0.0.1:9/token"));
        // Settings are texts, so "1500" has to be parsed to 1500 ms.
        local.setText(QStringLiteral("FacebookLoginTimeoutMs"), QStringLiteral("1500"));
        const FacebookSessionSettings configured = FacebookSessionSettings::configured();
        QCOMPARE(configured.appId, QStringLiteral("dev-app"));
        QCOMPARE(configured.authorizeUrl, QUrl(QStringLiteral("http://127.0.0.1:9/auth")));
        QCOMPARE(configured.tokenUrl, QUrl(QStringLiteral("http://127.0.0.1:9/token")));
        QCOMPARE(configured.timeout, std::chrono::milliseconds(1500));
        // These addresses use plain http and are still accepted because they point to loopback;
        // the same scheme on another host is refused in the test above.
        QVERIFY(configured.problem().isEmpty());
        // A null text takes the setting away, and the time-out falls back to five minutes, 300000
        // ms.
        local.setText(QStringLiteral("FacebookLoginTimeoutMs"), QString());
        QCOMPARE(FacebookSessionSettings::configured().timeout, std::chrono::milliseconds(std::chrono::minutes(5)));
        // The remaining overrides are taken away too, so they do not stay in the shared settings.
        for (const char* key : {"FacebookAppId", "FacebookAuthorizeUrl", "FacebookTokenUrl"})
            local.setText(QString::fromLatin1(key), QString());
    }
};

CORVANE_TEST_MAIN(TestFacebookSession)
#include "tst_FacebookSession.moc"
