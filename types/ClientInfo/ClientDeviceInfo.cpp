/*
 * Builds the JSON contract that ties the three texts of a device record to their keys.
 */
#include "types/ClientInfo/ClientDeviceInfo.h"

namespace Corvane::Types::ClientInfo {

const Json::Contract<ClientDeviceInfo>& ClientDeviceInfo::contract()
{
    using T = ClientDeviceInfo;
    using C = Json::Contract<T>;
    // Built on the first call and shared by later ones; the keys differ in case style, OS beside
    // devicename.
    static const C contract = C("ClientDeviceInfo", "Corvane.Types.ClientInfo")
                                  .members({
                                      C::text("OS", &T::OS),
                                      C::text("Vendor", &T::Vendor),
                                      C::text("devicename", &T::devicename),
                                  });
    return contract;
}

} // namespace Corvane::Types::ClientInfo
