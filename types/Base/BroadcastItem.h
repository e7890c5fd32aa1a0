#pragma once

#include "types/Base/BroadcastBaseItem.h"

#include <QString>

#include <memory>

namespace Corvane::Types::Base {

// One entry of a list page together with the page's base path, as the pages bind it.
class BroadcastItem {
public:
    QString Path;
    std::shared_ptr<BroadcastBaseItem> Item;
};

} // namespace Corvane::Types::Base
