#pragma once

#include "types/json/Contract.h"

#include <QString>

namespace Corvane::Types::Base {

// One step of a list page's navigation path.
class BroadcastBreadcrumb {
public:
    static const Json::Contract<BroadcastBreadcrumb>& contract();

    QString TYPE;
    QString text;
    qint32 count = 0;
    QString logo;
    qint32 w = 0;
    qint32 h = 0;
    bool isDragSource = false;
    qint32 itemID = 0;
    QString navigationURL;
};

} // namespace Corvane::Types::Base
