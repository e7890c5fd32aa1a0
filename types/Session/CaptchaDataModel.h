#pragma once

#include "types/Requests/ErrorResponseModel.h"

#include <QString>

namespace Corvane::Types::Session {

// The captcha a new registration must solve.
class CaptchaDataModel : public Types::Requests::ErrorResponseModel {
public:
    static const Json::Contract<CaptchaDataModel>& contract();

    // Sent back with the registration.
    QString captcha_challenge;
    QString captcha_url;
};

} // namespace Corvane::Types::Session
