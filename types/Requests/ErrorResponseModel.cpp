/*
 * Binds the common error members to JSON and names the three answer types that build on them.
 * Those types extend this contract in turn, so a member added here reaches them as well.
 */
#include "types/Requests/ErrorResponseModel.h"

#include "types/Session/CaptchaDataModel.h"
#include "types/Session/FacebookUpdateModel.h"
#include "types/Session/SessionDataModel.h"

namespace Corvane::Types::Requests {

// The derived headers are included in this source and not in the header, because they include that
// header themselves.
const Json::Contract<ErrorResponseModel>& ErrorResponseModel::contract()
{
    using C = Json::Contract<ErrorResponseModel>;
    static const C contract =
        C("ErrorResponseModel", "Corvane.Types.Requests")
            .kinds<Session::SessionDataModel, Session::CaptchaDataModel, Session::FacebookUpdateModel>()
            .members({
                C::text("description", &ErrorResponseModel::description),
                C::text("erroraction", &ErrorResponseModel::erroraction),
                C::int32("errorno", &ErrorResponseModel::errorno),
                C::text("type", &ErrorResponseModel::type),
            });
    return contract;
}

} // namespace Corvane::Types::Requests
