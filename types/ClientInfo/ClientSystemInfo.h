#pragma once

#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::ClientInfo {

// The operating system of the client.
class ClientSystemInfo {
public:
    static const Json::Contract<ClientSystemInfo>& contract();

    QString Systemname;
    QString Systemversion;
};

} // namespace Corvane::Types::ClientInfo
