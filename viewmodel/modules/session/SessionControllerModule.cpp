/*
 * Opens sessions and keeps the account state that the rest of the program reads.
 * InitializeNewSession runs GetNewSession, which asks for the location, discovers servers and
 * tries them in turn; a refused account is replaced once by the anonymous one. After success the
 * pinger and the XMPP connection start on the new session. Captcha, registration and Facebook
 * calls use the first server of the list, where a successful start has put the one that answered.
 * Results are copied into objects that other modules may hold, so those objects must keep their
 * identity.
 */
#include "viewmodel/modules/session/SessionControllerModule.h"

#include "api/events/XmppManager.h"
#include "api/requests/ApiLog.h"
#include "api/requests/Connector.h"
#include "api/requests/Core.h"
#include "api/requests/ICorvaneClient.h"
#include "api/session/DiscoveryAPI.h"
#include "api/session/FacebookAPI.h"
#include "api/session/SessionAPI.h"
#include "api/session/UserAPI.h"
#include "common/device/Localization.h"
#include "common/json/ObjectConverter.h"
#include "common/settings/LocalSettings.h"
#include "platform/async/ExceptionText.h"
#include "platform/auth/FacebookSession.h"
#include "platform/core/DiagnosticLog.h"

#include <stdexcept>

namespace Corvane::ViewModel::Modules::Session {

using Api::Requests::Connector;
using Common::AuthenticationType;
using Common::LocalSettings;
using Common::SignInTypeResult;

namespace {

constexpr qint32 kNoError = 0;
constexpr qint32 kAuthenticationFailed = 7;
constexpr qint32 kFacebookAccountInUse = 6;
// An HTTP status, unlike the numbers above, which are compared with the errorno inside an answer.
constexpr qint32 kBadRequest = 400;

void logNoFacebookCredential(const QString& cause)
{
    Platform::diagnosticLog(QStringLiteral("Facebook sign-in gave no credential"), cause);
}

// What a failed start may say: the secrets it handled are cut out.
QString withoutSecrets(QString text, const QStringList& secrets)
{
    for (const QString& secret : secrets) {
        // An empty secret is skipped because an empty search text matches at every position.
        if (!secret.isEmpty())
            text.replace(secret, QStringLiteral(""));
    }
    return Api::Requests::ApiLog::Redact(text);
}

// Keeps held's identity: a later value is copied into it, member by member.
template <typename T> void copyInto(std::shared_ptr<T>& held, const std::shared_ptr<T>& value)
{
    // A null value leaves what is held untouched.
    if (!value)
        return;
    // The first value is adopted as it is, and later ones overwrite its members. Replacing the
    // pointer instead would leave other holders, such as the request module, with the previous
    // session's id.
    if (!held)
        held = value;
    else if (held != value)
        *held = *value;
}

} // namespace

SessionControllerModule::SessionControllerModule(QObject* parent) : QObject(parent)
{
    // Gives readers a non-null object from the start.
    SetDialogInfo(std::make_shared<Types::ClientInfo::DialogInfo>());
}

void SessionControllerModule::SetSignedIn(bool value)
{
    // Set before the signal, as in the other setters, so a slot that reads the property gets the
    // new value. The signal is sent even when the value is unchanged.
    signedIn = value;
    Q_EMIT signedInChanged();
}

void SessionControllerModule::SetUserName(const QString& value)
{
    userName = value;
    Q_EMIT userNameChanged();
}

void SessionControllerModule::SetVisibleUserName(const QString& value)
{
    visibleUserName = value;
    Q_EMIT visibleUserNameChanged();
}

void SessionControllerModule::SetDialogInfo(const Dialogs& value)
{
    dialogInfo = value;
    Q_EMIT dialogInfoChanged();
}

void SessionControllerModule::CopyGeoData(const Geo& value) { copyInto(geoData, value); }

void SessionControllerModule::CopyDiscoveredServersData(const Servers& value) { copyInto(discoveredServers, value); }

void SessionControllerModule::CopySessionData(const SessionModel& value) { copyInto(sessionData, value); }

QCoro::Task<bool> SessionControllerModule::InitializeNewSession(QString name, QString password, bool loggingIn)
{
    bool result = false;
    Api::ICorvaneClient* const client = Api::Core::CorvaneClient();
    // Declared outside the try block so that the handler can reach it. Each secret is added as
    // soon as it is known, which lets a failure at a later step be logged without it.
    QStringList secrets;
    try {
        // Only two null strings ask for the stored account. An empty but non-null name or password
        // is used as given.
        if (name.isNull() && password.isNull()) {
            name = LocalSettings::UserName();
            password = LocalSettings::UserPassword();
        }
        secrets << password;
        // Regular requests stay frozen while the session is replaced, and are released once the
        // pinger and the XMPP connection have been started on the new one.
        Connector::SetFreezeStateForRegularRequests(true);
        if (client)
            client->BlockUI(Common::Localization::GetString(loggingIn ? QStringLiteral("loggingIn")
                                                                      : QStringLiteral("loggingOut")));
        QString failure = QStringLiteral("no server opened a session");
        // True means that a server gave a final answer, not that the account was accepted, so
        // errorno has to be read next. sessionData is non-null then.
        if (co_await GetNewSession(Common::HttpRequestSpace::SERVICE, name, password)) {
            secrets << sessionData->session_id << sessionData->jid;
            if (sessionData->errorno == kNoError) {
                UpdateSessionUI(name, password, sessionData);
                isInitialised = true;
            } else if (sessionData->errorno == kAuthenticationFailed) {
                Platform::diagnosticLog(QStringLiteral("Authentication fail"));
                // Through the settings, so the stored secret goes as well.
                LocalSettings::SetUserName(QString());
                LocalSettings::SetUserPassword(QString());
                // Read back after the clearing, so these are the values the settings give when no
                // account is stored.
                const QString anonymousName = LocalSettings::UserName();
                const QString anonymousPassword = LocalSettings::UserPassword();
                secrets << anonymousPassword;
                // Runs the full start again, discovery included. It is tried once: a second
                // refusal ends in the failure branch and does not loop.
                const bool answered = co_await GetNewSession(Common::HttpRequestSpace::SERVICE, anonymousName,
                                                             anonymousPassword);
                if (answered)
                    secrets << sessionData->session_id << sessionData->jid;
                // An answer may again be a refusal, so answered alone is not enough.
                if (answered && sessionData->errorno == kNoError) {
                    UpdateSessionUI(anonymousName, anonymousPassword, sessionData);
                    isInitialised = true;
                } else {
                    failure = QStringLiteral("the anonymous account was not accepted either");
                }
            }
        }
        // GetNewSession clears this flag at its start, so a success from an earlier session cannot
        // lead in here.
        if (isInitialised) {
            // The first server is the one that opened this session, because GetNewSession moved it
            // to the front.
            sessionPinger.StartPinger(sessionData->session_id, discoveredServers->server->first());
            Api::Events::XmppManager::Instance().ConnectToXMPPServer(sessionData->jid, sessionData->session_id);
            Connector::SetFreezeStateForRegularRequests(false);
            signInResultType = authType == AuthenticationType::ANONYMOUS ? SignInTypeResult::SIGN_IN_ANONYMOUS_SUCCESS
                                                                         : SignInTypeResult::SIGN_IN_USER_SUCCESS;
            result = true;
        } else {
            signInResultType = SignInTypeResult::SIGN_IN_ANONYMOUS_FAILED;
            Platform::diagnosticLog(QStringLiteral("Session start failed"), failure);
        }
    } catch (...) {
        // The exception ends here. The caller learns of it only through the false result and
        // signInResultType.
        signInResultType = SignInTypeResult::SIGN_IN_ANONYMOUS_FAILED;
        result = false;
        Platform::diagnosticLog(QStringLiteral("Session start failed"),
                                withoutSecrets(Platform::exceptionText(std::current_exception()), secrets));
    }
    // No path returns from inside the try block, so success, refusal and exception all pass here
    // and the UI does not stay blocked.
    if (client)
        client->UnblockUI();
    co_return result;
}

QCoro::Task<bool> SessionControllerModule::GetNewSession(Common::HttpRequestSpace space, QString userName,
                                                         QString userPassword)
{
    // The old session is shut down before the first await, so neither pings nor XMPP traffic use
    // it while a new one is requested. If the start then fails, they stay off.
    isInitialised = false;
    sessionPinger.StopPinger();
    auto& xmpp = Api::Events::XmppManager::Instance();
    if (xmpp.IsConnected())
        xmpp.DissconnectFromXMPPServer();

    const Geo geo = co_await Api::Session::DiscoveryAPI::GetGeoipData(space);
    if (!geo) {
        Platform::diagnosticLog(QStringLiteral("Session start: no geo-IP answer"));
        co_return false;
    }
    CopyGeoData(geo);
    // Changed in the held object, so discovery and other holders see the same lower-case code, for
    // example "de" for "DE".
    geoData->country_code = geoData->country_code.toLower();

    const Servers servers = co_await Api::Session::DiscoveryAPI::DiscoverServers(space, geoData->country_code,
                                                                                 LocalSettings::UserUid());
    // Checked before the copy, so an empty discovery answer does not overwrite the list held from
    // an earlier start.
    if (!servers || !servers->server || servers->server->isEmpty()) {
        Platform::diagnosticLog(QStringLiteral("Session start: discovery named no server"));
        co_return false;
    }
    CopyDiscoveredServersData(servers);

    // The list is the shared object and the loop suspends at each request, so its size is read
    // anew in every round.
    for (qsizetype i = 0; discoveredServers->server && i < discoveredServers->server->size(); ++i) {
        std::optional<QString> oldSession;
        // Read in every round, because an answer with another error number has been copied into
        // sessionData and may have changed the id.
        if (sessionData && !sessionData->session_id.isEmpty())
            oldSession = sessionData->session_id;
        const QString server = discoveredServers->server->at(i);
        const SessionModel answer = co_await Api::Session::SessionAPI::NewSession(
            space, userName, userPassword, LocalSettings::UserUid(), LocalSettings::MachineUid(), server, oldSession);
        // No answer leaves sessionData as it was, and the next server is tried.
        if (!answer)
            continue;
        CopySessionData(answer);
        if (sessionData->errorno == kNoError) {
            // With servers A, B, C and success at B, i is 1: removal leaves A, C and the prepend
            // gives B, A, C. The name was copied beforehand, so it survives the removal, and the
            // loop ends here, so the shifted positions do no harm.
            if (i != 0) {
                discoveredServers->server->removeAt(i);
                discoveredServers->server->prepend(server);
            }
            co_return true;
        }
        // A refused account ends the search, since the caller has to change the account. Any other
        // error moves on to the next server.
        if (sessionData->errorno == kAuthenticationFailed)
            co_return true;
    }
    co_return false;
}

void SessionControllerModule::UpdateSessionUI(const QString& username, const QString& password,
                                              const SessionModel& session)
{
    // The name must be stored before GetAuthType runs, because that compares the stored name with
    // the user uid. The visible name in turn depends on signedIn and userName, which are set just
    // before it.
    LocalSettings::SetUserName(username);
    SetUserName(username);
    LocalSettings::SetUserPassword(password);
    authType = session ? GetAuthType(*session) : AuthenticationType::ANONYMOUS;
    SetSignedIn(authType != AuthenticationType::ANONYMOUS);
    SetVisibleUserName(signedIn ? userName : Common::Localization::GetString(QStringLiteral("anonymousSignInText")));
    LocalSettings::SetIsSignedin(signedIn);
}

AuthenticationType SessionControllerModule::GetAuthType(const Types::Session::SessionDataModel& sessionDataModel)
{
    const auto& facebook = sessionDataModel.facebook;
    // Tested first, so a session with a Facebook name and uid counts as signed in even when the
    // stored name is the anonymous one.
    if (sessionDataModel.isSessionReal && facebook && !facebook->name.isEmpty() && !facebook->uid.isEmpty())
        return facebook->permanent ? AuthenticationType::PERMANENT : AuthenticationType::TEMPORARY;
    // The anonymous account is recognised by a stored name equal to the user uid.
    if (LocalSettings::UserName() == LocalSettings::UserUid() || sessionDataModel.errorno == kAuthenticationFailed)
        return AuthenticationType::ANONYMOUS;
    return AuthenticationType::PERMANENT;
}

std::pair<QString, QString> SessionControllerModule::SessionTarget() const
{
    // Throws instead of returning blanks, so that no account request goes out without a server or
    // session. Callers of the captcha and registration methods get the exception; the Facebook
    // sign-in catches and logs it.
    if (!discoveredServers || !discoveredServers->server || discoveredServers->server->isEmpty())
        throw std::runtime_error("no discovered server");
    if (!sessionData)
        throw std::runtime_error("no session");
    // Returned as copies, so a call in progress keeps its server and session id even if a new
    // start changes the shared objects meanwhile.
    return {discoveredServers->server->first(), sessionData->session_id};
}

QCoro::Task<std::shared_ptr<Types::Session::CaptchaDataModel>> SessionControllerModule::ReloadCaptcha()
{
    const std::pair<QString, QString> target = SessionTarget();
    co_return co_await Api::Session::UserAPI::GetCaptcha(target.first, target.second);
}

QCoro::Task<std::shared_ptr<Types::Requests::ErrorResponseModel>>
SessionControllerModule::RegisterNewAccount(QString username, QString email, QString password,
                                            QString captcha_challenge, QString captcha_solution)
{
    const std::pair<QString, QString> target = SessionTarget();
    co_return co_await Api::Session::UserAPI::RegisterNewAccount(target.first, target.second, username, email, password,
                                                                 captcha_challenge, captcha_solution);
}

QCoro::Task<std::shared_ptr<Types::Session::FacebookUpdateModel>> SessionControllerModule::GetFacebookCredential()
{
    // Outside the try block, so the handler can cut it out of the exception text.
    QString token;
    try {
        // Checked first: without a server to hand the token to, the browser is not opened.
        const std::pair<QString, QString> target = SessionTarget();
        Platform::FacebookSession facebook(Platform::FacebookSessionSettings::configured());
        QStringList permissions;
        permissions << QStringLiteral("public_profile") << QStringLiteral("user_friends") << QStringLiteral("email");
        const Platform::FacebookLoginResult login = co_await facebook.login(permissions);
        if (!login.succeeded()) {
            logNoFacebookCredential(QStringLiteral("sign-in: ") + login.reason);
            co_return {};
        }
        token = login.accessToken;
        const Api::Requests::HttpResponse response
            = co_await Api::Session::FacebookAPI::Update(token, true, target.first, target.second);
        if (response.JsonData.isEmpty()) {
            logNoFacebookCredential(QStringLiteral("no answer from the server (status %1)").arg(response.HttpStatus));
            co_return {};
        }
        auto model = Common::ObjectConverter::Deserialize<Types::Session::FacebookUpdateModel>(response.JsonData);
        if (!model) {
            logNoFacebookCredential(QStringLiteral("unreadable answer (status %1)").arg(response.HttpStatus));
            co_return {};
        }
        // Both must match: status 400 with error number 6 goes on to the password prompt, while
        // 400 with 7, or 200 with 0, ends without a credential.
        if (response.HttpStatus != kBadRequest || model->errorno != kFacebookAccountInUse) {
            logNoFacebookCredential(QStringLiteral("the server answered status %1, error number %2")
                                        .arg(response.HttpStatus)
                                        .arg(model->errorno));
            co_return {};
        }
        Api::ICorvaneClient* const client = Api::Core::CorvaneClient();
        if (!client) {
            logNoFacebookCredential(QStringLiteral("the account is in use and nobody can be asked for its password"));
            co_return {};
        }
        const QString password = co_await client->PromptPasswordInput(
            Common::Localization::GetString(QStringLiteral("facebookAPI_dialogueAccountInUse_Title")),
            Common::Localization::GetString(QStringLiteral("facebookAPI_dialogueAccountInUse_Message")));
        // An empty password, whether left blank or not given, ends the sign-in without a
        // credential.
        if (password.isEmpty()) {
            logNoFacebookCredential(QStringLiteral("the account is in use and no password was given"));
            co_return {};
        }
        // The typed password travels to the caller in the model; no session is started here.
        model->password = password;
        co_return model;
    } catch (...) {
        // Still empty if the failure came before the login succeeded; withoutSecrets skips it
        // then.
        const QStringList secrets(token);
        logNoFacebookCredential(withoutSecrets(Platform::exceptionText(std::current_exception()), secrets));
    }
    co_return {};
}

void SessionControllerModule::SetEmptySession()
{
    // Placeholders marked as not real go through the same copy functions: objects already held are
    // emptied in place for all their holders, and missing ones are created, which gives the
    // request module something non-null to share at its activation.
    auto geo = std::make_shared<Types::Session::GeoDataModel>();
    geo->isGeoDataReal = false;
    CopyGeoData(geo);
    auto servers = std::make_shared<Types::Session::DiscoveredServersModel>();
    servers->isServersReal = false;
    CopyDiscoveredServersData(servers);
    auto session = std::make_shared<Types::Session::SessionDataModel>();
    // With this flag false, GetAuthType does not consider the Facebook data.
    session->isSessionReal = false;
    CopySessionData(session);
}

} // namespace Corvane::ViewModel::Modules::Session
