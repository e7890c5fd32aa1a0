/*
 * Binds the discovery answer to JSON: a flag and the list of servers.
 */
#include "types/Session/DiscoveredServersModel.h"

namespace Corvane::Types::Session {

const Json::Contract<DiscoveredServersModel>& DiscoveredServersModel::contract()
{
    using C = Json::Contract<DiscoveredServersModel>;
    // The list is optional, and a new record already holds one entry, so a size above zero does
    // not show that an answer was read.
    static const C contract = C("DiscoveredServersModel", "Corvane.Types.Session")
                                  .members({
                                      C::boolean("isServersReal", &DiscoveredServersModel::isServersReal),
                                      C::textList("server", &DiscoveredServersModel::server),
                                  });
    return contract;
}

} // namespace Corvane::Types::Session
