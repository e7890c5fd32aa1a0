#pragma once

#include "types/Requests/ErrorResponseModel.h"
#include "types/Session/FacebookData.h"

#include <QString>

#include <memory>

namespace Corvane::Types::Session {

// The answer to handing a Facebook access token to the server.
class FacebookUpdateModel : public Types::Requests::ErrorResponseModel {
public:
    static const Json::Contract<FacebookUpdateModel>& contract();

    QString corvanelogin;
    QString password;
    QString username;
    // No link record unless the answer has one.
    std::shared_ptr<FacebookData> facebook;
};

} // namespace Corvane::Types::Session
