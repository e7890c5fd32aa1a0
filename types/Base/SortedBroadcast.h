#pragma once

#include "types/Base/BroadcastBaseItem.h"

#include <QList>

#include <memory>
#include <optional>

namespace Corvane::Types::Base {

// One group header item and the tiles under it.
class SortedBroadcast {
public:
    std::shared_ptr<BroadcastBaseItem> Group = std::make_shared<BroadcastBaseItem>();
    std::optional<QList<std::shared_ptr<BroadcastBaseItem>>> Tiles = QList<std::shared_ptr<BroadcastBaseItem>>{};
};

} // namespace Corvane::Types::Base
