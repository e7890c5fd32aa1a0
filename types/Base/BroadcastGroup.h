#pragma once

#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::Base {

// One group of a list or dashboard page.
class BroadcastGroup {
public:
    static const Json::Contract<BroadcastGroup>& contract();

    QString TYPE;
    qint32 itemID = 0;
    QString name;
    QString navigationURL;
};

} // namespace Corvane::Types::Base
