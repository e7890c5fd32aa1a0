/*
 * Binds the session answer to JSON by extending the common error members with the session's own,
 * so a grant and a refusal are read into the same type.
 */
#include "types/Session/SessionDataModel.h"

namespace Corvane::Types::Session {

const Json::Contract<SessionDataModel>& SessionDataModel::contract()
{
    using C = Json::Contract<SessionDataModel>;
    // isSessionReal starts true, so code that makes a placeholder must clear it itself.
    static const C contract = C("SessionDataModel", "Corvane.Types.Session")
                                  .extends<Requests::ErrorResponseModel>()
                                  .members({
                                      C::nested<FacebookData>("facebook", &SessionDataModel::facebook),
                                      C::boolean("isSessionReal", &SessionDataModel::isSessionReal),
                                      C::text("jid", &SessionDataModel::jid),
                                      C::text("session_id", &SessionDataModel::session_id),
                                      C::int32("timeout", &SessionDataModel::timeout),
                                  });
    return contract;
}

} // namespace Corvane::Types::Session
