/*
 * Builds the JSON contract of the client record, tying plain values to their fields and handing
 * the shop record, the system record and the device list to their own types.
 */
#include "types/ClientInfo/ClientInfo.h"

namespace Corvane::Types::ClientInfo {

const Json::Contract<ClientInfo>& ClientInfo::contract()
{
    using T = ClientInfo;
    using C = Json::Contract<T>;
    // Entries stand in key order with capitals before small letters, so TraySeesClient comes
    // before affiliateid, unlike the field order in the class. Etail needs its namespace because
    // inside this class the plain name means the member. Etail and System may be null, and devices
    // can be unset, which differs from an empty list.
    static const C contract = C("ClientInfo", "Corvane.Types.ClientInfo")
                                  .members({
                                      C::nested<Types::ClientInfo::Etail>("Etail", &T::Etail),
                                      C::boolean("NotifierAutostart", &T::NotifierAutostart),
                                      C::text("StoreID", &T::StoreID),
                                      C::nested<ClientSystemInfo>("System", &T::System),
                                      C::boolean("TraySeesClient", &T::TraySeesClient),
                                      C::text("affiliateid", &T::affiliateid),
                                      C::text("corvane_kind", &T::corvane_kind),
                                      C::text("corvane_version", &T::corvane_version),
                                      C::list<ClientDeviceInfo>("devices", &T::devices),
                                      C::text("language", &T::language),
                                      C::text("machine_uuid", &T::machine_uuid),
                                      C::int32("partnerid", &T::partnerid),
                                      C::int32("reason", &T::reason),
                                      C::text("user_uuid", &T::user_uuid),
                                      C::text("username", &T::username),
                                      C::int32("view", &T::view),
                                  });
    return contract;
}

} // namespace Corvane::Types::ClientInfo
