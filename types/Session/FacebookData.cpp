/*
 * Binds the Facebook link record to JSON; session answers and Facebook update answers both nest it
 * under "facebook".
 */
#include "types/Session/FacebookData.h"

namespace Corvane::Types::Session {

const Json::Contract<FacebookData>& FacebookData::contract()
{
    using C = Json::Contract<FacebookData>;
    // A key changed here changes in both of those answers at once.
    static const C contract = C("FacebookData", "Corvane.Types.Session")
                                  .members({
                                      C::text("name", &FacebookData::name),
                                      C::boolean("permanent", &FacebookData::permanent),
                                      C::text("uid", &FacebookData::uid),
                                  });
    return contract;
}

} // namespace Corvane::Types::Session
