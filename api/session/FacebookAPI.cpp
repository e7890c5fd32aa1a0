/*
 * Links a Facebook account to an open session through three POST requests, and opens a share
 * dialog through the sign-in held in m_session. The requests are static and need no sign-in
 * object: they put the server, API version and session id in front of their path and send on the
 * regular lane. Update hands back the raw response, while the other two log the answer and read it
 * into an error model.
 */
#include "api/session/FacebookAPI.h"

#include "api/requests/ApiLog.h"
#include "api/requests/Connector.h"
#include "api/requests/JsonBody.h"
#include "common/json/ObjectConverter.h"
#include "common/settings/LocalSettings.h"
#include "platform/core/DiagnosticLog.h"

namespace Corvane::Api::Session {

using Requests::ApiLog;
using Requests::Connector;
using Requests::JsonBody;

namespace {

const QString kShareLink = QStringLiteral("https://www.microsoft.com/");

} // namespace

FacebookAPI::FacebookAPI() : m_session(Platform::FacebookSessionSettings::configured()) {}

FacebookAPI::FacebookAPI(Platform::FacebookSession session) : m_session(std::move(session)) {}

// Nothing in here is awaited, so the whole body has run by the time the call returns its task.
QCoro::Task<> FacebookAPI::ShareRadio()
{
    if (!m_session.isLoggedIn())
        co_return;
    const QList<QPair<QString, QString>> items{{QStringLiteral("title"), QStringLiteral("Microsoft")},
                                               {QStringLiteral("link"), kShareLink},
                                               {QStringLiteral("description"), QStringLiteral("Microsoft home page")}};
    // The task carries no result, so a dialog that fails to open shows up in the diagnostic log
    // alone.
    if (!m_session.openFeedDialog(items))
        Platform::diagnosticLog(QStringLiteral("Facebook share: the share page could not be opened"));
}

// The result has no trailing slash, so each path added to it begins with one.
QString FacebookAPI::SessionPrefix(const QString& corvaneServer, const QString& sessionId)
{
    return QStringLiteral("https://") + corvaneServer + u'/' + Common::LocalSettings::CorvaneAPIVersion() + u'/'
        + sessionId;
}

// The strings are taken by value because the coroutine may suspend at the request; references to a
// caller's temporaries could be dead by the time it goes on.
QCoro::Task<Requests::HttpResponse> FacebookAPI::Update(QString access_token, bool remap, QString corvaneServer,
                                                        QString sessionId)
{
    const QString url = SessionPrefix(corvaneServer, sessionId) + QStringLiteral("/facebook/update");
    const QString body = JsonBody()
                             .text("fb_access_token", access_token)
                             .text("remap", remap ? QStringLiteral("true") : QStringLiteral("false"))
                             .toString();
    co_return co_await Connector::SendRegularRequest(Common::HttpRequestType::POST, url, corvaneServer, body);
}

QCoro::Task<std::shared_ptr<Types::Requests::ErrorResponseModel>>
FacebookAPI::MakePermanent(QString corvanelogin, QString password, QString corvaneServer, QString sessionId)
{
    const QString url = SessionPrefix(corvaneServer, sessionId) + QStringLiteral("/facebook/makepermanent");
    const QString body = JsonBody().text("corvanelogin", corvanelogin).text("password", password).toString();
    const Requests::HttpResponse response = co_await Connector::SendRegularRequest(Common::HttpRequestType::POST, url,
                                                                                   corvaneServer, body);
    // The entry is given the answer; the request body, which holds the password, is not passed to
    // it.
    ApiLog::Write(QStringLiteral("Facebook makepermanent"), response.JsonData);
    // The status is not looked at, so the body of an error answer is read into the model as well.
    co_return Common::ObjectConverter::Deserialize<Types::Requests::ErrorResponseModel>(response.JsonData);
}

QCoro::Task<std::shared_ptr<Types::Requests::ErrorResponseModel>> FacebookAPI::Delete(QString corvaneServer,
                                                                                      QString sessionId)
{
    const QString url = SessionPrefix(corvaneServer, sessionId) + QStringLiteral("/facebook/delete");
    // The session id in the path says all the request needs, so the body is an empty JSON object.
    const Requests::HttpResponse response = co_await Connector::SendRegularRequest(Common::HttpRequestType::POST, url,
                                                                                   corvaneServer, QStringLiteral("{}"));
    ApiLog::Write(QStringLiteral("Facebook delete"), response.JsonData);
    co_return Common::ObjectConverter::Deserialize<Types::Requests::ErrorResponseModel>(response.JsonData);
}

} // namespace Corvane::Api::Session
