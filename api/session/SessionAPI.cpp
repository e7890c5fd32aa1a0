/*
 * Builds the login body, posts it to one server and spreads the outcome: the answer goes to the
 * log, the session id and server to Core, and a successful login to the registered client. A
 * separate helper repeats a prepared POST with growing random pauses until one is okay. The two
 * share no state; the helper takes a finished URL and body and leaves reading the answer to its
 * caller.
 */
#include "api/session/SessionAPI.h"

#include "api/requests/ApiLog.h"
#include "api/requests/Connector.h"
#include "api/requests/Core.h"
#include "api/requests/ICorvaneClient.h"
#include "api/requests/JsonBody.h"
#include "common/device/TimeUtils.h"
#include "common/json/ObjectConverter.h"
#include "common/settings/LocalSettings.h"
#include "platform/async/DelayAwaitable.h"

#include <QRandomGenerator>

namespace Corvane::Api::Session {

using Requests::ApiLog;
using Requests::Connector;
using Requests::JsonBody;
using Types::Session::SessionDataModel;

QString SessionAPI::SessionBody(const QString& userName, const QString& userPassword, const QString& userUid,
                                const QString& machineUid, const std::optional<QString>& oldSession)
{
    JsonBody body;
    body.text("username", userName)
        .text("password", userPassword)
        .text("language", Common::LocalSettings::Language())
        .text("corvane_kind", QStringLiteral("MetroUWP"))
        .text("corvane_version", Core::CorvaneVersion())
        .text("user_uuid", userUid)
        .text("machine_uuid", machineUid)
        // 24-hour clock: a 12-hour reading without a marker names two instants.
        .text("time", Common::TimeUtils::getCurrentZuluTime());
    // No value leaves the key out; a value that is an empty string still writes it.
    if (oldSession)
        body.text("old_session_id", *oldSession);
    // The comparison is exact: any theme style other than "Light" gives the dark icons.
    const QString iconset = Common::LocalSettings::AppThemeStyle() == QLatin1String("Light") ? QStringLiteral("light")
                                                                                             : QStringLiteral("dark");
    // The inner object is already JSON text, so it is added with json() and not with text(), which
    // is for plain strings.
    body.json("skin", JsonBody().text("iconset", iconset).toString());
    return body.toString();
}

QCoro::Task<std::shared_ptr<SessionDataModel>> SessionAPI::NewSession(Common::HttpRequestSpace space, QString userName,
                                                                      QString userPassword, QString userUid,
                                                                      QString machineUid, QString corvaneServer,
                                                                      std::optional<QString> oldSession)
{
    const QString url = QStringLiteral("https://") + corvaneServer + u'/' + Common::LocalSettings::CorvaneAPIVersion()
        + QStringLiteral("/session/new");
    const QString body = SessionBody(userName, userPassword, userUid, machineUid, oldSession);
    const Requests::HttpResponse response = co_await Connector::SendRequest(space, Common::HttpRequestType::POST, url,
                                                                            corvaneServer, body);
    // Read before the status is checked, because the model is returned for failed answers too.
    auto model = Common::ObjectConverter::Deserialize<SessionDataModel>(response.JsonData);
    if (response.HttpStatus == 200) {
        ApiLog::Write(QStringLiteral("InitialDataCaller : NewSession()"), response.JsonData);
        if (model) {
            ICorvaneClient* client = Core::CorvaneClient();
            // Core takes the new session and server after this call, so a client that reads them
            // from Core inside UpdateSessionUI() gets the earlier ones.
            if (client && model->errorno == 0)
                client->UpdateSessionUI(userName, userPassword, model);
            Core::SetSessionID(model->session_id);
            Core::SetCorvaneServer(corvaneServer);
        }
    } else {
        ApiLog::Write(QStringLiteral("InitialDataCaller : NewSession(): ERROR: Cannot get session information"),
                      response.JsonData);
    }
    co_return model;
}

QCoro::Task<std::optional<Requests::HttpResponse>> SessionAPI::GetSessionCyclically(QString url, QString jsonData,
                                                                                    QString corvaneServer, Wait wait)
{
    constexpr int Attempts = 10;
    int max = 1;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        // The URL, server and body are passed without a move, as the next attempt needs them
        // again.
        Requests::HttpResponse response = co_await Connector::SendRegularRequest(Common::HttpRequestType::POST, url,
                                                                                 corvaneServer, jsonData);
        if (response.IsOkay)
            co_return response;
        // The upper bound is excluded: with max 1 the pause is 1 s, with max 4 it is 4 to 7 s. Ten
        // failures add up to between 1023 and 2036 s of waiting.
        const std::chrono::seconds pause(QRandomGenerator::global()->bounded(max, 2 * max));
        max *= 2;
        // An empty function tests as false, which selects the default delay; a test can pass its
        // own and skip the real time.
        if (wait)
            co_await wait(pause);
        else
            co_await Platform::delay(pause);
    }
    co_return std::nullopt;
}

} // namespace Corvane::Api::Session
