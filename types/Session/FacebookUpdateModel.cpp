/*
 * Binds the answer to a Facebook token to JSON, adding login members and a nested link record to
 * the common error members.
 */
#include "types/Session/FacebookUpdateModel.h"

namespace Corvane::Types::Session {

const Json::Contract<FacebookUpdateModel>& FacebookUpdateModel::contract()
{
    using T = FacebookUpdateModel;
    using C = Json::Contract<T>;
    // "facebook" may be null here, while a new SessionDataModel starts with an empty record;
    // shared code must allow for both.
    static const C contract = C("FacebookUpdateModel", "Corvane.Types.Session")
                                  .extends<Types::Requests::ErrorResponseModel>()
                                  .members({
                                      C::text("corvanelogin", &T::corvanelogin),
                                      C::nested<FacebookData>("facebook", &T::facebook),
                                      C::text("password", &T::password),
                                      C::text("username", &T::username),
                                  });
    return contract;
}

} // namespace Corvane::Types::Session
