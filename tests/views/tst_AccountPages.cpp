/*
 * Drives the sign-in, registration, terms, profile and advertisement pages inside a real main page
 * and checks what they show, what they store and which requests reach the fake servers. A case
 * puts its answers in place, opens the window, navigates the frame to a page, runs that page's
 * coroutine or click handler and reads the result back. Settings, the action lock and the servers
 * outlive a case, so init resets them before it, and cleanup drops the window before the services
 * behind it. Request counts include those of the start itself, which is why several cases compare
 * against a count taken after opening.
 */
#include "common/ActionLocker.h"
#include "common/HouseKeeper.h"
#include "common/log/ImprovedLogger.h"
#include "common/device/Localization.h"
#include "common/settings/LocalSettings.h"
#include "platform/auth/SecretStore.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/SettingsContainer.h"
#include "tests/helpers/TestBrowser.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeOAuthProvider.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/TestKeyring.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "tests/views/CaptchaPicture.h"
#include "tests/views/ShellPeers.h"
#include "types/ClientInfo/AppAdDialogInfo.h"
#include "types/ClientInfo/DialogInfo.h"
#include "viewmodel/CorvaneViewModel.h"
#include "viewmodel/NavigationTuple.h"
#include "viewmodel/modules/session/SessionControllerModule.h"
#include "views/module/ViewsModule.h"
#include "views/pages/AdPage.h"
#include "views/pages/ProfilePage.h"
#include "views/pages/RegisterPage.h"
#include "views/pages/SigninPage.h"
#include "views/pages/TOSPage.h"
#include "views/shell/DialogHost.h"
#include "views/shell/MainPage.h"

#include <QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QGuiApplication>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>

#include <optional>

using namespace Corvane;
using Common::Localization;
using Tests::HttpTestRoute;
using Tests::QuickHarness;
using Views::MainPage;

// These two statics are initialised in the order they are written, before main runs: the home
// directory is replaced before the display comes up and before the application object or any
// settings code can look for it.
static const QString g_home = Corvane::Tests::useTemporaryHome();
static const Corvane::Tests::XvfbDisplay g_display;

namespace {

// Answers are registered under the full path with the session prefix, here
// "/3.0/DemoSession0001/user/register", whereas requestsTo matches a part of a path, so the cases
// count with the short "user/register".
const QString kRegisterPath = QString::fromLatin1(Tests::ShellPeers::kSessionPrefix) + QStringLiteral("user/register");
const QString kCaptchaPath = QString::fromLatin1(Tests::ShellPeers::kSessionPrefix) + QStringLiteral("user/captcha");

// An empty key gives an empty string without a lookup. The server error rows that expect no
// message, such as errorno 21, depend on it.
QString text(const char* key) { return key[0] ? Localization::GetString(QLatin1String(key)) : QString(); }

// The files under the test's home (settings, logs, caches) that hold the text in clear.
QStringList filesHolding(const QByteArray& text)
{
    // The logger has to catch up first: a line still waiting to be written would be missing from
    // the files and the search would pass without having seen it.
    Common::Logs::ImprovedLogger::Instance().WaitForWriter();
    QStringList found;
    // The Hidden flag is needed because settings and caches usually lie under dot directories such
    // as ".config", which the iterator would otherwise pass over.
    QDirIterator files(g_home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            found << file.fileName();
    }
    // An empty list is the good result for the callers. On a failure the comparison prints the
    // names of the files that held the text.
    return found;
}

// The shape the server uses for failure and success alike: errorAnswer(15) yields "errorno":15,
// and errorAnswer(0) is the successful registration.
QByteArray errorAnswer(int errorno)
{
    return QStringLiteral(R"({"description":"","erroraction":"","errorno":%1,"type":"error"})").arg(errorno).toUtf8();
}

} // namespace

// The account pages in the main page's frame over the fake server: sign-in, registration with
// its captcha and the terms round trip, the profile and sign-out, the advertisement page.
class TestAccountPages : public QObject {
    Q_OBJECT

    Tests::TestKeyring m_keyring;
    // True only when the daemon started and the shared store then reported itself persistent.
    // Cases look at it before they read the secret store, so the suite also runs on a machine
    // without a keyring.
    bool m_keyringRuns = false;
    // Started once for the whole class; its answers, recorded requests and app services are
    // renewed for each case by prepare.
    Tests::ShellPeers m_peers;
    Tests::FakeOAuthProvider m_provider;
    Tests::TestBrowser m_browser;
    // Empty before the first open and after each cleanup. Page pointers obtained from it are valid
    // only while this window lives.
    std::unique_ptr<QuickHarness> m_harness;

    // Needs a harness, so it may be called only after open has created one; cleanup therefore
    // tests m_harness first.
    MainPage* page() const { return qobject_cast<MainPage*>(m_harness->root()); }
    // Null when the frame shows a page of another type, which makes it a test of where the app is:
    // QTRY_VERIFY(current<Views::ProfilePage>()) waits until the navigation to the profile has
    // happened.
    template <typename T> T* current() const { return qobject_cast<T*>(page()->FrameView()->CurrentPage()); }

    // Builds a new window and runs the session start to its end. Server answers the start or the
    // first page depends on must be set before this call. False means that the QML did not load or
    // that the start took more than 15 seconds.
    bool open(int width = 1280)
    {
        m_harness = std::make_unique<QuickHarness>();
        Views::ViewsModule::prepareEngine(m_harness->engine());
        Views::ViewsModule::installRemoteImages(m_harness->engine(), Platform::HttpClient::defaultSettings(),
                                                QString());
        if (!m_harness->open(Views::ViewsModule::qmlUrl(QStringLiteral("pages/MainPage.qml")), width, 800)) {
            qWarning() << m_harness->errorString();
            return false;
        }
        // The start is triggered by hand and goes on asynchronously; the wait below runs the event
        // loop until the page reports it as done.
        page()->mainPage_Loaded();
        return QTest::qWaitFor([this] { return page()->Started(); }, 15000);
    }

    // What the frame hands to a page on navigation: the view model, no server answer and an empty
    // parameter. openRegister passes the bare view model instead, as a QObject pointer.
    QVariant tuple() const
    {
        return QVariant::fromValue(ViewModel::NavigationTuple{page()->ViewModelRoot(), nullptr, QStringLiteral("")});
    }

    // A captcha answer with a fixed challenge and an address of the caller's choice. The address
    // goes into the JSON as it is, so it must hold no quotes or backslashes.
    void answerCaptcha(const QString& url, int status = 200)
    {
        // Answers are kept by path, so this one takes the place of the demo captcha that init has
        // set.
        HttpTestRoute route;
        route.status = status;
        route.body = QStringLiteral(R"({"description":"","erroraction":"","errorno":0,"type":"captcha",)"
                                    R"("captcha_challenge":"challenge-1","captcha_url":"%1"})")
                         .arg(url)
                         .toUtf8();
        m_peers.catalogue.answer(kCaptchaPath, route);
    }

    // The demo's captcha answer and the picture it points at.
    void answerDemoCaptcha()
    {
        HttpTestRoute route;
        // The fixture carries a placeholder for the server; with the fake server's own host in it,
        // the picture's address leads back to the second answer set below.
        route.body = Tests::ShellPeers::fixture("captcha.json").replace("@SERVER@", m_peers.catalogue.host().toUtf8());
        m_peers.catalogue.answer(kCaptchaPath, route);
        route.headers << qMakePair(QByteArray("Content-Type"), QByteArray("image/png"));
        route.body = Tests::captchaPicture();
        m_peers.catalogue.answer(QStringLiteral("/demo/captcha.png"), route);
    }

    // A delay holds the answer back so that a case can look at the page while the request is still
    // running; doubleSubmitRegistersOnce uses 300 ms. A later call for the same path wins, which
    // is how cases override the answer from init.
    void answerRegister(const QByteArray& body, int delayMs = 0)
    {
        HttpTestRoute route;
        route.body = body;
        route.delayMs = delayMs;
        m_peers.catalogue.answer(kRegisterPath, route);
    }

    // The registration page with the demo captcha loaded.
    Views::RegisterPage* openRegister()
    {
        // Null covers every way this can fail, from the start to the captcha, so each caller
        // verifies the pointer before using it.
        if (!open()
            || !page()->FrameView()->Navigate(QStringLiteral("RegisterPage"),
                                              QVariant::fromValue<QObject*>(page()->ViewModelRoot())))
            return nullptr;
        auto* registerPage = current<Views::RegisterPage>();
        // Waiting for the captcha alone is not enough: a submit made while the page is busy sends
        // nothing, as doubleSubmitRegistersOnce shows, and the calling case would then count no
        // request.
        if (!registerPage
            || !QTest::qWaitFor([registerPage] { return registerPage->Captcha() && !registerPage->Busy(); }))
            return nullptr;
        return registerPage;
    }

    // The registration page while the server has no captcha to give.
    Views::RegisterPage* openRegisterWithoutCaptcha()
    {
        // Set before the page exists, so its very first captcha request already fails.
        HttpTestRoute missing;
        missing.status = 404;
        m_peers.catalogue.answer(kCaptchaPath, missing);
        if (!open())
            return nullptr;
        // Returns while the page may still be retrying. The callers wait for the number of captcha
        // requests they need, and one of them changes the answer between two attempts.
        page()->FrameView()->Navigate(QStringLiteral("RegisterPage"),
                                      QVariant::fromValue<QObject*>(page()->ViewModelRoot()));
        return current<Views::RegisterPage>();
    }

    // The session's dialog information with an app-ad dialog of this content, or none.
    void setAppAd(const std::optional<QString>& content)
    {
        // Three states can be made: nullopt leaves the information without an app-ad, an empty
        // string gives an app-ad without content, and a text gives one with that content. Call it
        // after open, which creates the view model, and before navigating to the advertisement
        // page, which reads the information once on load.
        auto info = std::make_shared<Types::ClientInfo::DialogInfo>();
        if (content) {
            auto ad = std::make_shared<Types::ClientInfo::AppAdDialogInfo>();
            auto description = std::make_shared<Types::ClientInfo::DialogDescriptionObject::DialogDescription>();
            description->General = std::make_shared<Types::ClientInfo::DialogDescriptionObject::DescriptionGeneral>();
            description->General->content = *content;
            ad->setDialogDescription(description);
            info->setAppAdInfo(ad);
        }
        page()->ViewModelRoot()->SessionController()->SetDialogInfo(info);
    }

    // The values go in by property name, as if typed into the form. QObject::setProperty accepts
    // an unknown name by creating a dynamic property, so a renamed form property would leave its
    // field empty without any error here.
    static void fill(Views::RegisterPage* form, const QString& name, const QString& email, const QString& password,
                     const QString& repeat, const QString& solution, bool tos)
    {
        form->setProperty("username", name);
        form->setProperty("email", email);
        form->setProperty("password", password);
        form->setProperty("passwordRepeat", repeat);
        form->setProperty("captchaSolution", solution);
        form->setProperty("tosAccepted", tos);
    }

    // Values that pass each local check, so that Submit reaches the server: the password has 13
    // characters, differs from the user name and equals its repetition, the captcha has a solution
    // and the terms are accepted.
    static void fillValid(Views::RegisterPage* form)
    {
        fill(form, QStringLiteral("new listener"), QStringLiteral("new@example.org"), QStringLiteral("long enough 1"),
             QStringLiteral("long enough 1"), QStringLiteral("x7k2"), true);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A private session bus with an unlocked keyring, before anything reaches the bus.
        if (m_keyring.start(g_home + QStringLiteral("/run"))) {
            // A new store is built on each try until one finds the keyring. Only then is the
            // shared instance asked, so that its first contact does not come before the daemon is
            // ready.
            QTRY_VERIFY_WITH_TIMEOUT(Platform::SecretStore(true).isPersistent(), 10000);
            m_keyringRuns = Platform::SecretStore::instance().isPersistent();
        }
        // The QML types must be registered before the first window loads a page that uses them.
        Views::ViewsModule::registerTypes();
        QVERIFY(m_peers.start());
        QVERIFY(m_provider.start());
    }

    void cleanupTestCase() { m_keyring.stop(); }

    // Runs before each case and each data row. The order matters: preparing the peers clears all
    // answers, so the answers of this suite are set after it.
    void init()
    {
        Common::LocalSettings::SetDeviceFamily(Common::DeviceFamily::DESKTOP);
        // A case that signed in leaves its credentials in the settings. They are cleared so that
        // the next start does not begin as that user.
        Common::LocalSettings::SetIsSignedin(false);
        Common::LocalSettings::SetUserName(QString());
        Common::LocalSettings::SetUserPassword(QString());
        // The lock is one object for the whole process; one left held by the previous case would
        // swallow this case's actions.
        Common::ActionLocker::Instance().UnlockActions();
        Common::HouseKeeper::ApplicationWorkingMode = Common::AppWorkingMode::UNKNOWN;
        m_peers.prepare();
        auto& local = Platform::SettingsContainer::local();
        // The Facebook addresses are read from the settings, so pointing them at the loopback
        // provider keeps the whole exchange on this machine.
        local.setText(QStringLiteral("FacebookAppId"), QString::fromLatin1(Tests::FakeOAuthProvider::kAppId));
        local.setText(QStringLiteral("FacebookAuthorizeUrl"), m_provider.authorizeUrl().toString());
        local.setText(QStringLiteral("FacebookTokenUrl"), m_provider.tokenUrl().toString());
        m_provider.clear();
        m_browser.clear();
        m_browser.setFollow(true);
        // These come last because they belong on top of the standard answers. Cases that need
        // another captcha or registration result replace them before they open the page.
        answerDemoCaptcha();
        // A number without a field: the page shows nothing of it.
        answerRegister(errorAnswer(21));
    }

    void cleanup()
    {
        // The harness is missing when a case failed before opening. Otherwise a restart still
        // under way has to finish first, since it would go on using the page that is about to be
        // destroyed.
        if (m_harness && page())
            QTRY_COMPARE_WITH_TIMEOUT(page()->PendingStarts(), 0, 15000);
        // The window and its view model go before the app services, which they may use until the
        // end.
        m_harness.reset();
        m_peers.end();
    }

    // The expected texts come from the same string resources the page reads, so the rows hold in
    // any language. An empty expectation means that the error must not be shown.
    void signinValidation_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("usernameError");
        QTest::addColumn<QString>("passwordError");
        QTest::newRow("both empty: both errors")
            << ""
            << "" << text("error_usernameRequired") << text("error_passwordRequired");
        QTest::newRow("only the password empty: its error alone") << "listener"
                                                                  << "" << QString() << text("error_passwordRequired");
        QTest::newRow("only the user name empty: its error alone")
            << ""
            << "secret" << text("error_usernameRequired") << QString();
    }
    // Missing inputs stop the sign-in before any request; a second press starts from clean
    // error texts.
    void signinValidation()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(QString, usernameError);
        QFETCH(QString, passwordError);
        QVERIFY(open());
        QVERIFY(page()->FrameView()->Navigate(QStringLiteral("SigninPage"), tuple()));
        auto* signin = current<Views::SigninPage>();
        QVERIFY(signin);
        // The start has already requested a session, so the count is taken now and compared at the
        // end; a sign-in that reached the server would raise it.
        const int sessions = m_peers.requestsTo(QStringLiteral("session/new"));
        // The first press leaves both errors on the page. In the row where only the password is
        // missing, the user name error from this press must have vanished after the second one.
        QCoro::waitFor(signin->Signin(QString(), QString()));
        QCoro::waitFor(signin->Signin(username, password));
        QCOMPARE(signin->UsernameError(), usernameError);
        QCOMPARE(signin->PasswordError(), passwordError);
        // Reads the text item as well as the property, so a broken binding between page and QML is
        // noticed too.
        QCOMPARE(m_harness->find(QStringLiteral("TxtUsernameError"))->property("text").toString(), usernameError);
        QCOMPARE(m_peers.requestsTo(QStringLiteral("session/new")), sessions);
    }

    // A user name of blanks is sent as typed; the server signs in and the profile page shows
    // the name.
    void signinSucceeds()
    {
        QVERIFY(open());
        QVERIFY(page()->FrameView()->Navigate(QStringLiteral("SigninPage"), tuple()));
        auto* signin = current<Views::SigninPage>();
        QVERIFY(signin);
        // Three blanks are not an empty name: they must neither raise the "required" error nor be
        // trimmed on the way to the server or into the settings.
        const QString blanks = QStringLiteral("   ");
        QCoro::waitFor(signin->Signin(blanks, QStringLiteral("secret")));
        QVERIFY(signin->UsernameError().isEmpty());
        // Keeps the body of the last session request. The first one came from the anonymous start
        // and does not carry this name.
        QByteArray sent;
        for (const auto& request : m_peers.catalogue.requests())
            if (request.path.endsWith("/session/new"))
                sent = request.request.body;
        QVERIFY2(sent.contains(R"("username":"   ")"), sent.constData());
        // The page change may follow the end of the sign-in coroutine, hence a wait instead of a
        // single check.
        QTRY_VERIFY(current<Views::ProfilePage>());
        QVERIFY(Common::LocalSettings::IsSignedin());
        QCOMPARE(Common::LocalSettings::UserName(), blanks);
        auto* profile = current<Views::ProfilePage>();
        QTRY_COMPARE(profile->SignedInAs(),
                     text("profilePage_SignedInAs").replace(QStringLiteral("{username}"), blanks));
    }

    // A wrong password: the server refuses it, the prompt says so, the page stays and nothing of
    // the refused credentials is kept; the right password then signs in.
    void wrongCredentials()
    {
        // Gives the fake server a password to compare against. signinSucceeds registers no
        // account, and its made-up name is accepted.
        m_peers.catalogue.addAccount(QStringLiteral("listener"), QStringLiteral("right pw"));
        QVERIFY(open());
        QVERIFY(page()->FrameView()->Navigate(QStringLiteral("SigninPage"), tuple()));
        auto* signin = current<Views::SigninPage>();
        QVERIFY(signin);
        const int sessions = m_peers.requestsTo(QStringLiteral("session/new"));
        // Kept as a running task and not waited for: the coroutine is held up by the prompt, and
        // waiting here would never reach the line that closes it.
        auto refused = signin->Signin(QStringLiteral("listener"), QStringLiteral("wrong pw"));
        QTRY_VERIFY_WITH_TIMEOUT(page()->Dialogs()->IsOpen(), 15000);
        QCOMPARE(page()->Dialogs()->Text(), text("error_wrongCredentials"));
        QCOMPARE(page()->Dialogs()->InputKind(), Views::DialogHost::Input::None);
        // Answers the prompt with the first choice and no text, which lets the suspended sign-in
        // run to its end.
        page()->Dialogs()->finish(0, QString());
        QCoro::waitFor(std::move(refused));
        // The refused try, then the anonymous session in its place.
        QCOMPARE(m_peers.requestsTo(QStringLiteral("session/new")) - sessions, 2);
        // The same pointer as before, so the page was neither left nor built anew.
        QCOMPARE(current<Views::SigninPage>(), signin);
        QVERIFY(signin->UsernameError().isEmpty());
        QVERIFY(signin->PasswordError().isEmpty());
        QVERIFY(!Common::LocalSettings::IsSignedin());
        QVERIFY(!page()->ViewModelRoot()->SessionController()->SignedIn());
        // In the anonymous session the stored name is the device's user id, which shows that the
        // refused name was replaced and not merely cleared.
        QCOMPARE(Common::LocalSettings::UserName(), Common::LocalSettings::UserUid());
        QVERIFY(Common::LocalSettings::UserPassword() != QStringLiteral("wrong pw"));
        // Settings may still be in memory only. Without the flush the file could be an older
        // state, and finding no password in it would prove nothing.
        QVERIFY(Platform::SettingsContainer::local().flush());
        QFile file(Platform::SettingsContainer::local().filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        QVERIFY(!stored.contains("wrong pw"));
        QVERIFY(!stored.contains("listener"));
        // Looks at the keyring entry as well, since a refused password kept there would not show
        // in the settings file.
        if (m_keyringRuns)
            QVERIFY(Platform::SecretStore::instance().read(QStringLiteral("UserPassword")).secret
                    != QStringLiteral("wrong pw"));

        // The second try uses the very same page object, so it also shows that the refusal left
        // the page usable.
        QCoro::waitFor(signin->Signin(QStringLiteral("listener"), QStringLiteral("right pw")));
        QTRY_VERIFY(current<Views::ProfilePage>());
        QVERIFY(!page()->Dialogs()->IsOpen());
        QVERIFY(Common::LocalSettings::IsSignedin());
        QCOMPARE(Common::LocalSettings::UserName(), QStringLiteral("listener"));
        // Searches the whole home directory, not just the settings. Even the accepted password
        // must not lie in any file as plain text, although the user is signed in now.
        QCOMPARE(filesHolding("wrong pw"), QStringList());
        QCOMPARE(filesHolding("right pw"), QStringList());
    }

    // Sign-out: the stored credentials cleared, the anonymous session, the sign-in page.
    void signoutStartsTheAnonymousSession()
    {
        QVERIFY(open());
        QVERIFY(page()->FrameView()->Navigate(QStringLiteral("SigninPage"), tuple()));
        // Any name will do here because the fake server holds no account for it; the case only
        // needs a signed-in state to leave.
        QCoro::waitFor(current<Views::SigninPage>()->Signin(QStringLiteral("listener"), QStringLiteral("secret pw")));
        QTRY_VERIFY(current<Views::ProfilePage>());
        QVERIFY(Common::LocalSettings::IsSignedin());
        QCoro::waitFor(current<Views::ProfilePage>()->Signout());
        // The page is looked up again each time, because the profile page that ran the sign-out is
        // no longer the one shown.
        QTRY_VERIFY(current<Views::SigninPage>());
        QVERIFY(!Common::LocalSettings::IsSignedin());
        QCOMPARE(Common::LocalSettings::UserName(), Common::LocalSettings::UserUid());
        QVERIFY(Common::LocalSettings::UserPassword() != QStringLiteral("secret pw"));
        QVERIFY(!page()->ViewModelRoot()->SessionController()->SignedIn());
        // Written out first, so that the file read below reflects the state after the sign-out.
        QVERIFY(Platform::SettingsContainer::local().flush());
        QFile file(Platform::SettingsContainer::local().filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("secret pw"));
        QCOMPARE(filesHolding("secret pw"), QStringList());
        // The skip stands after the checks on settings and files, so those run everywhere and only
        // the keyring part depends on the daemon.
        if (!m_keyringRuns)
            QSKIP("no keyring daemon here");
        // The Secret Service entry holds the anonymous identity's password, not the old one.
        const auto stored = Platform::SecretStore::instance().read(QStringLiteral("UserPassword"));
        // A store that gave no answer would also have no secret to offer, so the answer itself is
        // checked before the content.
        QVERIFY(stored.answered);
        QVERIFY(!stored.secret.isEmpty());
        QVERIFY(stored.secret != QStringLiteral("secret pw"));
        // The settings and the keyring must agree on the new password, or the two would describe
        // different identities.
        QCOMPARE(stored.secret, Common::LocalSettings::UserPassword());
    }

    void facebook_data()
    {
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("signsIn");
        QTest::newRow("account in use: the password prompt, then a sign-in start") << true << true;
        QTest::newRow("nothing returned: nothing happens") << false << false;
    }
    // The Facebook sign-in through the fake provider: an account already tied to a user asks
    // for its password and signs in as that user.
    void facebook()
    {
        QFETCH(bool, granted);
        QFETCH(bool, signsIn);
        // The provider either grants the login or denies it. The denied row ends without a prompt,
        // a session request or a page change.
        m_provider.setAnswer(granted ? Tests::FakeOAuthProvider::Answer::Grant
                                     : Tests::FakeOAuthProvider::Answer::Deny);
        m_provider.setAccessToken("fb-token-5e1");
        HttpTestRoute route;
        route.status = 400;
        // The refusal that says the Facebook account belongs to a user already: errorno 6 with the
        // name "ann-fb", under which the sign-in then goes on after the password prompt.
        route.body = R"({"corvanelogin":"","description":"","erroraction":"","errorno":6,)"
                     R"("facebook":{"name":"Ann B","permanent":false,"uid":"1001"},"password":"","type":"facebook",)"
                     R"("username":"ann-fb"})";
        m_peers.catalogue.answer(
            QString::fromLatin1(Tests::ShellPeers::kSessionPrefix) + QStringLiteral("facebook/update"), route);
        QVERIFY(open());
        QVERIFY(page()->FrameView()->Navigate(QStringLiteral("SigninPage"), tuple()));
        auto* signin = current<Views::SigninPage>();
        QVERIFY(signin);
        // Counted after the start: the granted row must add exactly one session request, the
        // denied row none.
        const int sessions = m_peers.requestsTo(QStringLiteral("session/new"));
        // Left running while the prompt is handled, as in wrongCredentials; waiting at once would
        // block in the granted row.
        auto task = signin->FacebookSignin();
        if (signsIn) {
            QTRY_VERIFY_WITH_TIMEOUT(page()->Dialogs()->IsOpen(), 10000);
            QCOMPARE(page()->Dialogs()->InputKind(), Views::DialogHost::Input::Password);
            // The text given here is what the page receives as the typed password.
            page()->Dialogs()->finish(0, QStringLiteral("ann's password"));
        }
        QCoro::waitFor(std::move(task));
        QCOMPARE(m_peers.requestsTo(QStringLiteral("session/new")) - sessions, signsIn ? 1 : 0);
        if (signsIn) {
            QTRY_VERIFY(current<Views::ProfilePage>());
            QCOMPARE(Common::LocalSettings::UserName(), QStringLiteral("ann-fb"));
        } else {
            // Still the same page object, so a denied login causes no navigation.
            QCOMPARE(current<Views::SigninPage>(), signin);
        }
        // The browser's fetches end before the case does.
        QTRY_COMPARE(m_browser.statuses().size(), m_browser.opened().size());
    }

    void profileReplacesEveryPlaceholder_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two placeholders: the name twice")
            << "{username}, you are signed in as {username}."
            << "listener, you are signed in as listener.";
        // Neighbouring placeholders catch a replacement that skips ahead too far after the first
        // hit: "{username}{username}" must become "listenerlistener".
        QTest::newRow("two placeholders side by side: the name twice") << "{username}{username}"
                                                                        << "listenerlistener";
        QTest::newRow("no placeholder: no name") << "Signed in."
                                                 << "Signed in.";
    }
    // The signed-in line replaces every "{username}" of the resource text, not only the first.
    void profileReplacesEveryPlaceholder()
    {
        QFETCH(QString, resource);
        QFETCH(QString, expected);
        const QString key = QStringLiteral("profilePage_SignedInAs");
        // Swaps the resource text for this key only. It is done before the page is opened, because
        // the page reads the text when it fills its line.
        Localization::OverrideForTesting(key, resource);
        // The override is global to the process. The guard also removes it when a failed
        // comparison leaves the function early, so later cases see the real text again.
        const auto restore = qScopeGuard([&key] { Localization::OverrideForTesting(key, QString()); });
        Common::LocalSettings::SetUserName(QStringLiteral("listener"));
        QVERIFY(open());
        QVERIFY(page()->FrameView()->Navigate(QStringLiteral("ProfilePage"), tuple()));
        auto* profile = current<Views::ProfilePage>();
        QVERIFY(profile);
        QTRY_COMPARE(profile->SignedInAs(), expected);
        QCOMPARE(m_harness->find(QStringLiteral("TxtSignedInAs"))->property("text").toString(), expected);
    }

    // With no stored name the signed-in line names the device's user id.
    void profileWithoutAStoredName()
    {
        QVERIFY(open());
        QVERIFY(page()->FrameView()->Navigate(QStringLiteral("ProfilePage"), tuple()));
        // Cleared only after the start and the navigation, so that a name stored by the session
        // start cannot stand in for the fallback this case is about.
        Common::LocalSettings::SetUserName(QString());
        auto* profile = current<Views::ProfilePage>();
        QVERIFY(profile);
        QTRY_VERIFY(profile->SignedInAs().contains(Common::LocalSettings::UserUid()));
    }

    void sizeStates_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("page");
        // Four pages at three window widths make twelve rows, with names such as "SigninPage at
        // 640".
        for (const char* page : {"SigninPage", "RegisterPage", "ProfilePage", "TOSPage"})
            for (int width : {1280, 640, 400})
                QTest::addRow("%s at %d", page, width) << width << QString::fromLatin1(page);
    }
    // The account pages' size state follows the page's own width.
    void sizeStates()
    {
        QFETCH(int, width);
        QFETCH(QString, page);
        QVERIFY(open(width));
        // The fetched row value is also called page and hides the method, hence the explicit this.
        QVERIFY(this->page()->FrameView()->Navigate(page, tuple()));
        auto* shown = this->page()->FrameView()->CurrentPage();
        QVERIFY(shown);
        auto* states = shown->findChild<QObject*>(QStringLiteral("SizeStates"));
        QVERIFY(states);
        // The expectation is worked out from the width the frame gives the page, since the main
        // page can keep part of the window for itself.
        const double pageWidth = shown->width();
        // From 720 upwards the page is wide, from 500 up to 720 narrow, and below 500 snapped;
        // both limits belong to the larger state.
        const QString expected = pageWidth >= 720 ? QStringLiteral("WideState")
            : pageWidth >= 500                    ? QStringLiteral("NarrowState")
                                                  : QStringLiteral("SnappedState");
        QCOMPARE(states->property("state").toString(), expected);
        // Pins one row down independently: in a window of 640 the page must come out between 500
        // and 720. Otherwise the narrow state might never be tested and nobody would notice.
        QVERIFY(width != 640 || expected == u"NarrowState");
    }

    void registerValidation_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<bool>("tos");
        QTest::addColumn<QString>("usernameError");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QString>("passwordError");
        QTest::addColumn<QString>("tosError");
        const QString name = QStringLiteral("listener");
        const QString mail = QStringLiteral("l@example.org");
        const QString pw = QStringLiteral("long enough");
        QTest::newRow("the terms unchecked alone")
            << name << mail << pw << pw << false << QString() << QString() << QString() << text("error_tosNotAccepted");
        QTest::newRow("every field empty: each shows its first error at once")
            << ""
            << ""
            << ""
            << "" << false << text("error_usernameRequired") << text("error_emailRequired")
            << text("error_passwordRequired") << text("error_tosNotAccepted");
        // One character below the limit of eight. The next row uses "listener", which has exactly
        // eight, so it passes the length check and meets the comparison with the user name.
        QTest::newRow("7 characters: too short")
            << name << mail << "1234567"
            << "1234567" << true << QString() << QString() << text("error_passwordTooShort") << QString();
        QTest::newRow("8 characters equal to the user name: the match error")
            << "listener" << mail << "listener"
            << "listener" << true << QString() << QString() << text("error_usernameAndPasswordMatch") << QString();
        QTest::newRow("differing in case only from the user name: passes")
            << "listener" << mail << "Listener"
            << "Listener" << true << QString() << QString() << QString() << QString();
        // Both entries have five characters and would be too short as well, yet only the mismatch
        // may show, so that check takes precedence over the length.
        QTest::newRow("password and repetition differ, whatever the length: only the mismatch")
            << name << mail << "short"
            << "other" << true << QString() << QString() << text("error_passwordMismatch") << QString();
        // The last entry ends in a line break on purpose: a pattern closed with "$" can match just
        // before a final line break and would let it pass. The row name shows the break as "\n" to
        // stay on one line.
        for (const char* bad : {"a,b", "a/b", "a\\b", "a:b", "a\nb", "name\n"})
            QTest::addRow("user name %s: invalid", QByteArray(bad).replace('\n', "\\n").constData())
                << QString::fromLatin1(bad) << mail << pw << pw << true << text("error_invalidUsername") << QString()
                << QString() << QString();
        QTest::newRow("blanks in the user name are allowed")
            << "new listener " << mail << pw << pw << true << QString() << QString() << QString() << QString();
        QTest::newRow("an upper-case e-mail is valid")
            << name << "LISTENER@EXAMPLE.ORG" << pw << pw << true << QString() << QString() << QString() << QString();
        QTest::newRow("no dot in the domain: invalid e-mail") << name << "l@localhost" << pw << pw << true << QString()
                                                              << text("error_emailInvalid") << QString() << QString();
    }
    // The local checks; an invalid form never reaches the server.
    void registerValidation()
    {
        QFETCH(QString, username);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(bool, tos);
        QFETCH(QString, usernameError);
        QFETCH(QString, emailError);
        QFETCH(QString, passwordError);
        QFETCH(QString, tosError);
        auto* form = openRegister();
        QVERIFY(form);
        // The captcha solution is always given, so a missing one cannot be what stops the form.
        fill(form, username, email, password, repeat, QStringLiteral("x7k2"), tos);
        QCoro::waitFor(form->Submit());
        QCOMPARE(form->UsernameError(), usernameError);
        QCOMPARE(form->EmailError(), emailError);
        QCOMPARE(form->PasswordError(), passwordError);
        QCOMPARE(form->TosError(), tosError);
        // A row that expects no message at all must send exactly one request, any other row none.
        // The answer from init, number 21, shows no field error either, so a valid row stays free
        // of messages.
        const bool valid = usernameError.isEmpty() && emailError.isEmpty() && passwordError.isEmpty()
            && tosError.isEmpty();
        QCOMPARE(m_peers.requestsTo(QStringLiteral("user/register")), valid ? 1 : 0);
    }

    void registerServerErrors_data()
    {
        QTest::addColumn<int>("errorno");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        // Each row names the number, the field that must show the message and the key of its text.
        // The last two have no field and stand for numbers that the page shows nothing for.
        const std::pair<int, std::pair<const char*, const char*>> rows[] = {
            {10, {"username", "error_usernameRequired"}},
            {11, {"password", "error_passwordRequired"}},
            {12, {"email", "error_emailRequired"}},
            {13, {"captcha", "error_internalerror"}},
            {14, {"captcha", "error_captchaSolutionRequired"}},
            {15, {"username", "error_usernameExists"}},
            {16, {"username", "error_invalidUsername"}},
            {17, {"password", "error_passwordTooWeak"}},
            {18, {"email", "error_emailInvalid"}},
            {19, {"email", "error_emailExists"}},
            {20, {"captcha", "error_captchaSolutionWrong"}},
            {21, {"", ""}},
            {3, {"", ""}}};
        // A row without a field is labelled "no field", since its empty name would leave a gap in
        // the test's title.
        for (const auto& [errorno, where] : rows)
            QTest::addRow("errorno %d under %s", errorno, where.first[0] ? where.first : "no field")
                << errorno << QString::fromLatin1(where.first) << text(where.second);
    }
    // The server's error numbers under their fields; another number shows nothing and the page
    // stays.
    void registerServerErrors()
    {
        QFETCH(int, errorno);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        answerRegister(errorAnswer(errorno));
        auto* form = openRegister();
        QVERIFY(form);
        fillValid(form);
        QCoro::waitFor(form->Submit());
        // All four server-side fields are collected so that the loop can check the silent ones
        // too. For number 15 the user name must show its message and the other three stay empty;
        // for number 21 the field is empty, matches no key, and all four must be empty.
        const QHash<QString, QString> shown{{QStringLiteral("username"), form->UsernameError()},
                                            {QStringLiteral("email"), form->EmailError()},
                                            {QStringLiteral("password"), form->PasswordError()},
                                            {QStringLiteral("captcha"), form->CaptchaError()}};
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            QCOMPARE(it.value(), it.key() == field ? expected : QString());
        QCOMPARE(current<Views::RegisterPage>(), form);
        // After a refusal the page has to be usable again for another try.
        QVERIFY(!form->Busy());
    }

    // errorno 0: the new account signs in and the profile page follows.
    void registerSignsIn()
    {
        answerRegister(errorAnswer(0));
        auto* form = openRegister();
        QVERIFY(form);
        fillValid(form);
        QCoro::waitFor(form->Submit());
        // The registration is followed by a sign-in with the same credentials, so the profile page
        // appears only after a further exchange with the server.
        QTRY_VERIFY(current<Views::ProfilePage>());
        QVERIFY(Common::LocalSettings::IsSignedin());
        QCOMPARE(Common::LocalSettings::UserName(), QStringLiteral("new listener"));
        // The password typed into the form served for two requests and must not have been left in
        // a log, cache or settings file.
        QCOMPARE(filesHolding("long enough 1"), QStringList());
    }

    // The sign-in page's link hands the view model to the registration page, which then has
    // what it needs to load a captcha; its cancel button leads back to the sign-in page.
    void registerLinkAndCancel()
    {
        QVERIFY(open());
        QVERIFY(page()->FrameView()->Navigate(QStringLiteral("SigninPage"), tuple()));
        auto* signin = current<Views::SigninPage>();
        QVERIFY(signin);
        // Goes through the link's own handler and not through Navigate, so the argument it passes
        // on to the registration page is tested as well.
        signin->Register_Click();
        auto* form = current<Views::RegisterPage>();
        QVERIFY(form);
        // The page is shown before its captcha has arrived. Without the view model from the link
        // it could not ask for one, and this wait would run out.
        QTRY_VERIFY(form->Captcha());
        QCOMPARE(form->Captcha()->captcha_challenge, QStringLiteral("demo-challenge-1"));
        QCOMPARE(m_peers.requestsTo(QStringLiteral("user/captcha")), 1);
        form->Cancel_Click();
        QTRY_VERIFY(current<Views::SigninPage>());
        // The main page's back button is on view again after the cancel.
        QVERIFY(page()->BackSource()->BackButtonVisible());
        QCOMPARE(m_peers.requestsTo(QStringLiteral("user/register")), 0);
    }

    // No captcha could be had: the submit is refused without a request and a captcha is
    // fetched again; no crash.
    void submitWithoutACaptcha()
    {
        auto* form = openRegisterWithoutCaptcha();
        QVERIFY(form);
        // The page gives up after a fixed number of attempts. Waiting for the full number makes
        // the later doubled count exact.
        QTRY_COMPARE(m_peers.requestsTo(QStringLiteral("user/captcha")), Views::RegisterPage::CAPTCHA_ATTEMPTS);
        // The last request has been counted before its failure is dealt with, so the page may be
        // busy a little longer.
        QTRY_VERIFY(!form->Busy());
        QVERIFY(!form->Captcha());
        QVERIFY(form->CaptchaSource().isEmpty());
        // Everything but the captcha is valid, which leaves the missing captcha as the only ground
        // for refusing the submit.
        fillValid(form);
        QCoro::waitFor(form->Submit());
        QCOMPARE(m_peers.requestsTo(QStringLiteral("user/register")), 0);
        // The refused submit starts a complete new round of attempts: with N attempts per round
        // the total is N from loading plus N from the submit.
        QCOMPARE(m_peers.requestsTo(QStringLiteral("user/captcha")), 2 * Views::RegisterPage::CAPTCHA_ATTEMPTS);
    }

    // Two failures, then the captcha loads on the third attempt.
    void captchaLoadsOnTheThirdAttempt()
    {
        auto* form = openRegisterWithoutCaptcha();
        QVERIFY(form);
        // Stops right after the second failure. The good answer has to be in place before the
        // third attempt goes out, or that one would fail too.
        QTRY_COMPARE_WITH_TIMEOUT(m_peers.requestsTo(QStringLiteral("user/captcha")), 2, 5000);
        answerDemoCaptcha();
        QTRY_VERIFY(form->Captcha());
        // Exactly three: the page stops asking as soon as a captcha has arrived.
        QCOMPARE(m_peers.requestsTo(QStringLiteral("user/captcha")), 3);
        QCOMPARE(form->Captcha()->captcha_challenge, QStringLiteral("demo-challenge-1"));
        QVERIFY(form->CaptchaSource().startsWith(QStringLiteral("image://remote/https")));
    }

    void captchaAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("shown");
        QTest::newRow("https reaches the image provider") << "https://api.test.com/c.png" << true;
        QTest::newRow("http reaches the image provider") << "http://api.test.com/c.png" << true;
        // Local files and inline data must be held back, because the address is chosen by the
        // server and not by the user.
        QTest::newRow("file is never loaded") << "file:///etc/passwd" << false;
        QTest::newRow("data is never loaded") << "data:image/png;base64,AAAA" << false;
    }
    // The captcha address comes from the server: only http(s) goes to the image.
    void captchaAddress()
    {
        QFETCH(QString, url);
        QFETCH(bool, shown);
        answerCaptcha(url);
        // The form opens in each row, since the captcha itself loads even when its picture address
        // is turned down; only the source differs.
        auto* form = openRegister();
        QVERIFY(form);
        QCOMPARE(!form->CaptchaSource().isEmpty(), shown);
    }

    // An answer that cannot be read shows the internal-error text under the captcha.
    void unreadableRegisterAnswer()
    {
        // Valid HTTP but no JSON, so the failure arises while the answer is read and there is no
        // error number to map to a field.
        answerRegister(QByteArray("<html>busy</html>"));
        auto* form = openRegister();
        QVERIFY(form);
        fillValid(form);
        QCoro::waitFor(form->Submit());
        QCOMPARE(form->CaptchaError(), text("error_internalerror"));
        QCOMPARE(current<Views::RegisterPage>(), form);
    }

    // A double click while the request runs registers once; the buttons are off meanwhile.
    void doubleSubmitRegistersOnce()
    {
        // The delay keeps the first request open during the checks. Number 15 ends it with a field
        // error, so the form stays and its buttons can be examined afterwards.
        answerRegister(errorAnswer(15), 300);
        auto* form = openRegister();
        QVERIFY(form);
        fillValid(form);
        // The coroutine runs up to its first suspension within this call, so the busy state can be
        // checked on the next line without waiting.
        auto first = form->Submit();
        QVERIFY(form->Busy());
        QVERIFY(!m_harness->find(QStringLiteral("BtnSubmit"))->isEnabled());
        QVERIFY(!m_harness->find(QStringLiteral("BtnReloadCaptcha"))->isEnabled());
        // This second submit must return without sending anything. The first is awaited after it,
        // so both have ended when the requests are counted.
        QCoro::waitFor(form->Submit());
        QCoro::waitFor(std::move(first));
        QCOMPARE(m_peers.requestsTo(QStringLiteral("user/register")), 1);
        QVERIFY(m_harness->find(QStringLiteral("BtnSubmit"))->isEnabled());
    }

    void termsRoundTrip_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted: the box checked") << true;
        QTest::newRow("declined: the box unchecked") << false;
    }
    // To the terms and back: every field and the captcha come back, the box as chosen, no new
    // captcha; the terms page hides the back button.
    void termsRoundTrip()
    {
        QFETCH(bool, accept);
        auto* form = openRegister();
        QVERIFY(form);
        // The box starts as the opposite of the choice made later, so its final state can only
        // come from the terms page. The repetition differs from the password by its "!", which
        // would reveal two fields mixed up on the way back.
        fill(form, QStringLiteral("listener"), QStringLiteral("l@example.org"), QStringLiteral("pw one two"),
             QStringLiteral("pw one two!"), QStringLiteral("x7k2"), !accept);
        const auto captcha = form->Captcha();
        // Remembered to show that the return trip reuses the captcha: a new challenge would make
        // the solution already typed useless.
        const int captchas = m_peers.requestsTo(QStringLiteral("user/captcha"));
        form->TOS_Click();
        auto* terms = current<Views::TOSPage>();
        QVERIFY(terms);
        QVERIFY(!page()->BackSource()->BackButtonVisible());
        accept ? terms->Accept_Click() : terms->Decline_Click();
        // The page is fetched from the frame again and the old pointer is not used further, since
        // the frame decides which page object it shows after the return.
        auto* back = current<Views::RegisterPage>();
        QVERIFY(back);
        QVERIFY(page()->BackSource()->BackButtonVisible());
        QCOMPARE(back->property("username").toString(), QStringLiteral("listener"));
        QCOMPARE(back->property("email").toString(), QStringLiteral("l@example.org"));
        QCOMPARE(back->property("password").toString(), QStringLiteral("pw one two"));
        QCOMPARE(back->property("passwordRepeat").toString(), QStringLiteral("pw one two!"));
        QCOMPARE(back->property("captchaSolution").toString(), QStringLiteral("x7k2"));
        QCOMPARE(back->property("tosAccepted").toBool(), accept);
        // The properties alone would not show a broken binding, so one check box and one text
        // input are read as the user sees them.
        QCOMPARE(m_harness->find(QStringLiteral("TOSAcceptedCheckBox"))->property("checked").toBool(), accept);
        QCOMPARE(m_harness->find(QStringLiteral("TxtUsernameInput"))->property("text").toString(),
                 QStringLiteral("listener"));
        QCOMPARE(back->Captcha(), captcha);
        QVERIFY(!back->CaptchaSource().isEmpty());
        QCOMPARE(m_peers.requestsTo(QStringLiteral("user/captcha")), captchas);
    }

    void adPage_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("withAd");
        QTest::addColumn<QString>("address");
        QTest::newRow("an https address: the card shows its host")
            << "https://ads.example.org/app" << true << "https://ads.example.org/app";
        QTest::newRow("no app-ad dialog: empty") << "" << false << "";
        QTest::newRow("no content: empty") << "" << true << "";
        QTest::newRow("no absolute address: empty, no crash") << "not an address" << true << "";
    }
    // Puts the dialog information in place, opens the page and expects the card to be visible
    // exactly when a usable address came out.
    void adPage()
    {
        QFETCH(QString, content);
        QFETCH(bool, withAd);
        QFETCH(QString, address);
        QVERIFY(open());
        auto* session = page()->ViewModelRoot()->SessionController();
        // Keeps the two empty cases apart: no app-ad at all, and an app-ad whose content is an
        // empty string.
        setAppAd(withAd ? std::optional<QString>(content) : std::nullopt);
        QVERIFY(page()->FrameView()->Navigate(QStringLiteral("AdPage"), tuple()));
        auto* ad = current<Views::AdPage>();
        QVERIFY(ad);
        QTRY_COMPARE(ad->AdAddress(), address);
        QVERIFY(page()->BackSource()->BackButtonVisible());
        // The card follows the address: "not an address" gives an empty one, so the card stays
        // hidden and no host is looked at.
        QCOMPARE(m_harness->find(QStringLiteral("webContentCard"))->isVisible(), !address.isEmpty());
        if (!address.isEmpty())
            QCOMPARE(m_harness->find(QStringLiteral("webContentHost"))->property("text").toString(),
                     QStringLiteral("ads.example.org"));
        // Read once, on load: a later dialog information changes nothing.
        session->SetDialogInfo(std::make_shared<Types::ClientInfo::DialogInfo>());
        QCOMPARE(ad->AdAddress(), address);
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<QString>("shown");
        // Two skins with five pages each give ten pictures.
        for (const char* skin : {"Light", "Dark"})
            for (const char* shown : {"signin", "register", "profile", "terms", "ad"})
                QTest::addRow("%s %s", skin, shown) << QString::fromLatin1(skin) << QString::fromLatin1(shown);
    }
    // The account pages filled, kept as pictures ("accounts" beside the program).
    void screenshots()
    {
        QFETCH(QString, skin);
        QFETCH(QString, shown);
        // Set before the window is opened, so the pages are built in that skin from the start.
        Common::LocalSettings::SetAppThemeStyle(skin);
        if (shown == u"register" || shown == u"terms") {
            auto* form = openRegister();
            QVERIFY(form);
            // The picture loads after the captcha answer, and a screenshot taken earlier would
            // show an empty frame.
            QTRY_COMPARE(m_harness->find(QStringLiteral("ImgCaptcha"))->property("status").toInt(),
                         1 /* Image.Ready */);
            // Filled wrongly on purpose, so that the picture contains error texts: the address is
            // invalid, the password has only five characters and the terms are not accepted. The
            // submit is stopped locally.
            fill(form, QStringLiteral("listener"), QStringLiteral("not an address"), QStringLiteral("short"),
                 QStringLiteral("short"), QString(), false);
            QCoro::waitFor(form->Submit());
            if (shown == u"terms")
                form->TOS_Click();
        } else {
            QVERIFY(open());
            if (shown == u"signin") {
                QVERIFY(page()->FrameView()->Navigate(QStringLiteral("SigninPage"), tuple()));
                // Signing in with nothing makes both "required" messages visible for the picture.
                QCoro::waitFor(current<Views::SigninPage>()->Signin(QString(), QString()));
            } else if (shown == u"profile") {
                // Stored before the navigation, so that the signed-in line has a name to show when
                // the page loads.
                Common::LocalSettings::SetUserName(QStringLiteral("listener"));
                QVERIFY(page()->FrameView()->Navigate(QStringLiteral("ProfilePage"), tuple()));
                QTRY_VERIFY(!current<Views::ProfilePage>()->SignedInAs().isEmpty());
            } else {
                setAppAd(QStringLiteral("https://ads.example.org/app"));
                QVERIFY(page()->FrameView()->Navigate(QStringLiteral("AdPage"), tuple()));
                QTRY_VERIFY(m_harness->find(QStringLiteral("webContentCard"))->isVisible());
            }
        }
        // The blocking overlay would cover the page, so the picture waits until it has gone.
        QTRY_VERIFY(!m_harness->find(QStringLiteral("blockGrid"))->isVisible());
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/accounts");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/%1-%2.png").arg(shown, skin.toLower());
        // savePng returns the path it has written, so comparing it with the requested one also
        // catches a failed write. A file is called, for example, "signin-light.png".
        QCOMPARE(m_harness->savePng(path), path);
    }
};

// The Quick windows need a GUI application and not just the core one. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
CORVANE_TEST_MAIN_WITH(QGuiApplication, TestAccountPages)
#include "tst_AccountPages.moc"
