#pragma once

#include "api/requests/HttpResponse.h"
#include "common/RequestKinds.h"
#include "types/Session/SessionDataModel.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace Corvane::Api::Session {

// Opens a session on one API server ("session/new").
class SessionAPI {
public:
    SessionAPI() = delete;

    // The answer read whatever the status (an error answer yields its errorno); none for
    // an empty or unreadable one. A 200 answer stores the session and server in Core and,
    // with errorno 0, tells the registered UI.
    static QCoro::Task<std::shared_ptr<Types::Session::SessionDataModel>>
    NewSession(Common::HttpRequestSpace space, QString userName, QString userPassword, QString userUid,
               QString machineUid, QString corvaneServer, std::optional<QString> oldSession);

    // How the retries below pause; the default suspends the coroutine for that long.
    using Wait = std::function<QCoro::Task<>(std::chrono::seconds)>;

    // Posts jsonData to url on the REGULAR lane up to 10 times until an answer is okay.
    // After each failed attempt, the last one too, it waits a random whole number of
    // seconds in [max, 2 * max), max starting at 1 and doubling (1 s, 2-3 s, ... 512-1023 s).
    // The first okay answer; none after the tenth failure and its wait.
    static QCoro::Task<std::optional<Requests::HttpResponse>>
    GetSessionCyclically(QString url, QString jsonData, QString corvaneServer, Wait wait = {});

    // The request body, keys in the server's order; "time" is the current UTC time.
    static QString SessionBody(const QString& userName, const QString& userPassword, const QString& userUid,
                               const QString& machineUid, const std::optional<QString>& oldSession);
};

} // namespace Corvane::Api::Session
