#pragma once

#include "common/RequestKinds.h"
#include "types/Session/SessionDataModel.h"

#include <QCoroTask>
#include <QString>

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

    // The request body, keys in the server's order; "time" is the current UTC time.
    static QString SessionBody(const QString& userName, const QString& userPassword, const QString& userUid,
                               const QString& machineUid, const std::optional<QString>& oldSession);
};

} // namespace Corvane::Api::Session
