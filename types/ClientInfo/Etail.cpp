/*
 * Builds the JSON contract that ties a customer's e-mail address and names to their keys.
 */
#include "types/ClientInfo/Etail.h"

namespace Corvane::Types::ClientInfo {

const Json::Contract<Etail>& Etail::contract()
{
    using T = Etail;
    using C = Json::Contract<T>;
    // Built once and shared; the entries follow key order, while the class declares the names
    // first.
    static const C contract = C("Etail", "Corvane.Types.ClientInfo")
                                  .members({
                                      C::text("EmailAddress", &T::EmailAddress),
                                      C::text("FirstName", &T::FirstName),
                                      C::text("LastName", &T::LastName),
                                  });
    return contract;
}

} // namespace Corvane::Types::ClientInfo
