#pragma once

#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::ClientInfo {

// A customer's name and e-mail address.
class Etail {
public:
    static const Json::Contract<Etail>& contract();

    QString FirstName;
    QString LastName;
    QString EmailAddress;
};

} // namespace Corvane::Types::ClientInfo
