#pragma once

#include "types/Requests/ErrorResponseModel.h"
#include "types/Session/FacebookData.h"

#include <memory>

namespace Corvane::Types::Session {

// The answer to a session request; a refusal arrives in the inherited error members.
class SessionDataModel : public Requests::ErrorResponseModel {
public:
    static const Json::Contract<SessionDataModel>& contract();

    // False only for the placeholder made when there is no server session.
    bool isSessionReal = true;
    QString jid = QStringLiteral("");
    qint32 timeout = 0;
    QString session_id = QStringLiteral("");
    std::shared_ptr<FacebookData> facebook = std::make_shared<FacebookData>();
};

} // namespace Corvane::Types::Session
