/*
 * Binds the captcha answer to JSON, putting the challenge and its URL on top of the common error
 * members.
 */
#include "types/Session/CaptchaDataModel.h"

namespace Corvane::Types::Session {

const Json::Contract<CaptchaDataModel>& CaptchaDataModel::contract()
{
    using T = CaptchaDataModel;
    using C = Json::Contract<T>;
    // ErrorResponseModel names this class among its kinds, so the two contracts have to stay in
    // step.
    static const C contract = C("CaptchaDataModel", "Corvane.Types.Session")
                                  .extends<Types::Requests::ErrorResponseModel>()
                                  .members({
                                      C::text("captcha_challenge", &T::captcha_challenge),
                                      C::text("captcha_url", &T::captcha_url),
                                  });
    return contract;
}

} // namespace Corvane::Types::Session
