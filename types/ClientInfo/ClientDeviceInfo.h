#pragma once

#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::ClientInfo {

// One device of the user.
class ClientDeviceInfo {
public:
    static const Json::Contract<ClientDeviceInfo>& contract();

    QString OS;
    QString Vendor;
    QString devicename;
};

} // namespace Corvane::Types::ClientInfo
