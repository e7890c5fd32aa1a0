#pragma once

#include "common/RequestKinds.h"
#include "types/ClientInfo/DialogInfo.h"
#include "types/Requests/ErrorResponseModel.h"
#include "types/Session/CaptchaDataModel.h"
#include "types/Session/DiscoveredServersModel.h"
#include "types/Session/FacebookUpdateModel.h"
#include "types/Session/GeoDataModel.h"
#include "types/Session/SessionDataModel.h"
#include "viewmodel/modules/session/SessionPinger.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <utility>

namespace Corvane::ViewModel::Modules::Session {

// The session and sign-in state of the app, and the one session pinger of the process.
//
// The geo data, the server list and the session data are each one object for the life of the
// process once the first session start (or empty session) has put them in place: later starts
// copy their values into those objects, so a module that keeps them, such as the request
// module, always sees the current session. The constructor subscribes to nothing, starts no
// timer and sends nothing.
//
// A session start holds back regular requests and blocks the UI; only a start that ends with a
// session lets regular requests go again, and the UI is unblocked on every way out. A failed
// start is logged without the password, the session id or the JID (the session id is the XMPP
// password). UI thread only; the start resumes there after each request.
class SessionControllerModule : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool signedIn READ SignedIn WRITE SetSignedIn NOTIFY signedInChanged)
    Q_PROPERTY(QString userName READ UserName WRITE SetUserName NOTIFY userNameChanged)
    Q_PROPERTY(QString visibleUserName READ VisibleUserName WRITE SetVisibleUserName NOTIFY visibleUserNameChanged)

public:
    using Geo = std::shared_ptr<Types::Session::GeoDataModel>;
    using Servers = std::shared_ptr<Types::Session::DiscoveredServersModel>;
    using SessionModel = std::shared_ptr<Types::Session::SessionDataModel>;
    using Dialogs = std::shared_ptr<Types::ClientInfo::DialogInfo>;

    explicit SessionControllerModule(QObject* parent = nullptr);

    Common::SignInTypeResult SignInResultType() const { return signInResultType; }
    Common::AuthenticationType AuthType() const { return authType; }
    // None until the first session start or empty session.
    const Geo& GeoData() const { return geoData; }
    const Servers& DiscoveredServers() const { return discoveredServers; }
    const SessionModel& SessionData() const { return sessionData; }
    bool IsInitialised() const { return isInitialised; }

    bool SignedIn() const { return signedIn; }
    void SetSignedIn(bool value);
    QString UserName() const { return userName; }
    void SetUserName(const QString& value);
    QString VisibleUserName() const { return visibleUserName; }
    void SetVisibleUserName(const QString& value);
    const Dialogs& DialogInfo() const { return dialogInfo; }
    void SetDialogInfo(const Dialogs& value);

    SessionPinger& Pinger() { return sessionPinger; }

    // Opens a new session: geo-IP, discovery, then "session/new" server by server; the server that
    // accepts moves to the front of the list. Without name and password (both null) the stored
    // ones are used. Refused credentials (error number 7) clear the stored sign-in and try once
    // more, from the geo-IP lookup, with the anonymous account. With a session the pinger and the
    // XMPP connection start. True when a session stands; never throws.
    QCoro::Task<bool> InitializeNewSession(QString name, QString password, bool loggingIn);
    // Puts placeholder geo data, one empty server name and an unreal session into the objects.
    void SetEmptySession();
    // Stores the sign-in of an accepted session and shows it.
    void UpdateSessionUI(const QString& username, const QString& password, const SessionModel& session);

    // Account pages, against the first discovered server and the session id. The captcha and the
    // registration answer come as the server gave them (none for an empty or unreadable one);
    // without a discovered server or a session, or when the request fails, the task throws.
    QCoro::Task<std::shared_ptr<Types::Session::CaptchaDataModel>> ReloadCaptcha();
    QCoro::Task<std::shared_ptr<Types::Requests::ErrorResponseModel>>
    RegisterNewAccount(QString username, QString email, QString password, QString captcha_challenge,
                       QString captcha_solution);
    // Signs in with Facebook in the browser (permissions "public_profile", "user_friends",
    // "email") and hands the token to the first server with remap on. Only a Facebook account
    // already tied to a user gives an answer: the server's, with the password the user then
    // types in `password`, so that the caller starts a session with `username` and it. Every
    // other ending (a refused, cancelled or timed-out sign-in, any server answer, no server or
    // session, a failure) gives none and logs one line with the cause, never the token or a
    // password. Nothing goes to the server without a token. Never throws.
    QCoro::Task<std::shared_ptr<Types::Session::FacebookUpdateModel>> GetFacebookCredential();

    // The first call keeps the given object; every later one copies its values into the object
    // already held (a null value changes nothing), so the object handed out stays current.
    void CopyGeoData(const Geo& value);
    void CopyDiscoveredServersData(const Servers& value);
    void CopySessionData(const SessionModel& value);

Q_SIGNALS:
    void signedInChanged();
    void userNameChanged();
    void visibleUserNameChanged();
    void dialogInfoChanged();

private:
    // One attempt from the geo-IP lookup on; true once a server answered with error number 0
    // or 7 (the answer is in sessionData).
    QCoro::Task<bool> GetNewSession(Common::HttpRequestSpace space, QString userName, QString userPassword);
    // The first discovered server and the session id; throws when either is missing.
    std::pair<QString, QString> SessionTarget() const;
    static Common::AuthenticationType GetAuthType(const Types::Session::SessionDataModel& sessionDataModel);

    SessionPinger sessionPinger;
    bool isInitialised = false;
    Geo geoData;
    Servers discoveredServers;
    SessionModel sessionData;
    Common::SignInTypeResult signInResultType = Common::SignInTypeResult::SIGN_IN_ANONYMOUS_SUCCESS;
    bool signedIn = false;
    QString userName;
    QString visibleUserName;
    Common::AuthenticationType authType = Common::AuthenticationType::ANONYMOUS;
    Dialogs dialogInfo;
};

} // namespace Corvane::ViewModel::Modules::Session
