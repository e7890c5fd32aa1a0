#pragma once

#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::Requests {

// The error members common to the server's answers; base of the session and account answers.
class ErrorResponseModel {
public:
    static const Json::Contract<ErrorResponseModel>& contract();
    virtual ~ErrorResponseModel() = default;

    QString type;
    qint32 errorno = 0;
    QString description;
    // "rediscovery" asks for a new server discovery.
    QString erroraction;
};

} // namespace Corvane::Types::Requests
