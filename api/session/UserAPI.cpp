/*
 * Fetches a captcha, registers an account and reports the client's details, each as one request
 * within an open session. The first two go to the session's server, the last to its "dialog." host
 * with a body filled from the settings and device data. All three pass through the regular lane,
 * write a log entry once the answer is in, and then turn the answer into a model. The class holds
 * no state, so server and session id come with each call.
 */
#include "api/session/UserAPI.h"

#include "api/requests/ApiLog.h"
#include "api/requests/Connector.h"
#include "api/requests/Core.h"
#include "api/requests/JsonBody.h"
#include "common/device/DeviceInfo.h"
#include "common/json/ObjectConverter.h"
#include "common/settings/LocalSettings.h"

namespace Corvane::Api::Session {

using Requests::ApiLog;
using Requests::Connector;
using Requests::JsonBody;

// Server, API version and session id without a trailing slash; the paths added to it start with
// "/". The version is read from the settings at each call.
QString UserAPI::SessionPrefix(const QString& corvaneServer, const QString& sessionID)
{
    return QStringLiteral("https://") + corvaneServer + u'/' + Common::LocalSettings::CorvaneAPIVersion() + u'/'
        + sessionID;
}

QCoro::Task<std::shared_ptr<Types::Session::CaptchaDataModel>> UserAPI::GetCaptcha(QString corvaneServer,
                                                                                   QString sessionID)
{
    const QString url = SessionPrefix(corvaneServer, sessionID) + QStringLiteral("/user/captcha");
    // A GET has no content to send, so the body argument is an empty string.
    const Requests::HttpResponse response = co_await Connector::SendRegularRequest(Common::HttpRequestType::GET, url,
                                                                                   corvaneServer, QString());
    ApiLog::Write(QStringLiteral("UserAPI : GetCaptcha()"), response.JsonData);
    // The model is built from the answer whatever its status, so the caller has to look inside it
    // to tell a captcha from an error.
    co_return Common::ObjectConverter::Deserialize<Types::Session::CaptchaDataModel>(response.JsonData);
}

// The strings are by value so that they live in the coroutine's frame while the request is under
// way.
QCoro::Task<std::shared_ptr<Types::Requests::ErrorResponseModel>>
UserAPI::RegisterNewAccount(QString corvaneServer, QString sessionID, QString username, QString email, QString password,
                            QString captcha_challenge, QString captcha_solution)
{
    const QString url = SessionPrefix(corvaneServer, sessionID) + QStringLiteral("/user/register");
    // The challenge and its solution travel in the same body as the account data, so one request
    // both proves the captcha and registers.
    const QString body = JsonBody()
                             .text("username", username)
                             .text("email", email)
                             .text("password", password)
                             .text("captcha_challenge", captcha_challenge)
                             .text("captcha_solution", captcha_solution)
                             .toString();
    const Requests::HttpResponse response = co_await Connector::SendRegularRequest(Common::HttpRequestType::POST, url,
                                                                                   corvaneServer, body);
    ApiLog::Write(QStringLiteral("UserAPI : RegisterNewAccount()"), response.JsonData);
    co_return Common::ObjectConverter::Deserialize<Types::Requests::ErrorResponseModel>(response.JsonData);
}

// Makes a fresh object at each call, so a language or user name changed in the settings shows up
// in the next report, and a caller may alter the result without touching anyone else's.
std::shared_ptr<Types::ClientInfo::ClientInfo> UserAPI::CurrentClientInfo()
{
    auto info = std::make_shared<Types::ClientInfo::ClientInfo>();
    // Etail and System are shared pointers: each gets its object before the fields behind it are
    // set.
    info->Etail = std::make_shared<Types::ClientInfo::Etail>();
    info->Etail->EmailAddress = QStringLiteral("");
    info->Etail->FirstName = QStringLiteral("");
    info->Etail->LastName = QStringLiteral("");
    info->NotifierAutostart = true;
    info->StoreID = Common::DeviceInfo::AppWinAppId();
    info->System = std::make_shared<Types::ClientInfo::ClientSystemInfo>();
    info->System->Systemname = QStringLiteral("Windows");
    info->System->Systemversion = Common::DeviceInfo::SystemVersion();
    info->TraySeesClient = false;
    info->affiliateid = QStringLiteral("");
    info->corvane_kind = QStringLiteral("MetroUWP");
    info->corvane_version = Core::CorvaneVersion();
    info->language = Common::LocalSettings::Language();
    info->machine_uuid = Common::LocalSettings::MachineUid();
    // The setting is text: "12" gives 12, while an empty text or one that is no number gives 0.
    info->partnerid = Common::LocalSettings::PartnerId().toInt();
    info->reason = 0;
    info->user_uuid = Common::LocalSettings::UserUid();
    info->username = Common::LocalSettings::UserName();
    info->view = 0;
    return info;
}

QCoro::Task<std::shared_ptr<Types::ClientInfo::DialogInfo>> UserAPI::SendClientInfo(QString corvaneServer,
                                                                                    QString sessionID)
{
    // One variable feeds both the URL and the connector's host argument, so the two cannot drift
    // apart.
    const QString host = QStringLiteral("dialog.") + corvaneServer;
    // The session id travels with it: never over plain HTTP.
    const QString url = QStringLiteral("https://") + host + u'/' + Common::LocalSettings::CorvaneAPIVersion() + u'/'
        + sessionID + QStringLiteral("/dialog/clientinfo");
    // Kept in a variable because the same text is sent and then logged.
    const QString body = Common::ObjectConverter::Serialize(CurrentClientInfo());
    const Requests::HttpResponse response = co_await Connector::SendRegularRequest(Common::HttpRequestType::POST, url,
                                                                                   host, body);
    // Written after the request has returned, so a call that is still waiting has no entry yet.
    ApiLog::Write(QStringLiteral("UserAPI : SendClientInfo()"), body);
    // An empty answer ends here as a null pointer, without an attempt to parse it.
    if (response.JsonData.isEmpty())
        co_return {};
    co_return Common::ObjectConverter::Deserialize<Types::ClientInfo::DialogInfo>(response.JsonData);
}

} // namespace Corvane::Api::Session
