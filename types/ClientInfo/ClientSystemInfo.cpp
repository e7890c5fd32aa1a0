/*
 * Builds the JSON contract that ties the system's name and version to their keys.
 */
#include "types/ClientInfo/ClientSystemInfo.h"

namespace Corvane::Types::ClientInfo {

const Json::Contract<ClientSystemInfo>& ClientSystemInfo::contract()
{
    using T = ClientSystemInfo;
    using C = Json::Contract<T>;
    // A function-local static: C++ builds it once, on the first call, even when several threads
    // arrive together.
    static const C contract = C("ClientSystemInfo", "Corvane.Types.ClientInfo")
                                  .members({
                                      C::text("Systemname", &T::Systemname),
                                      C::text("Systemversion", &T::Systemversion),
                                  });
    return contract;
}

} // namespace Corvane::Types::ClientInfo
