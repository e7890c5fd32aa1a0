#pragma once

#include "types/Base/BroadcastLabelItem.h"

namespace Corvane::Types::Base {

// A tile for something the user pinned; exactly a label tile.
class BroadcastPinnedItem : public BroadcastLabelItem {
public:
    static const Json::Contract<BroadcastPinnedItem>& contract();
};

} // namespace Corvane::Types::Base
