#pragma once

#include "common/ItemKinds.h"

#include <QString>

namespace Corvane::Common {

// Which broadcast type and resource word belong to the page shown in the main frame.
class RequestHelper {
public:
    RequestHelper() = delete;

    // The resource word of a page name; the empty text for any other name.
    static QString GetResourceByFrameName(const QString& frameName);
    // The broadcast type of a page name; UNKNOWN for any other name.
    static BroadcastType GetBroadcastTypeByFrameName(const QString& frameName);
    // The resource word of a broadcast type; the empty text for UNKNOWN.
    static QString GetResourceByBroadcastType(BroadcastType broadcastType);
};

} // namespace Corvane::Common
