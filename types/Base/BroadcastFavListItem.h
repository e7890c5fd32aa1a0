#pragma once

#include "types/Base/BroadcastLabelItem.h"

#include <QString>

namespace Corvane::Types::Base {

// A tile for one of the user's favourite lists.
class BroadcastFavListItem : public BroadcastLabelItem {
public:
    static const Json::Contract<BroadcastFavListItem>& contract();

    QString favListUID;
};

} // namespace Corvane::Types::Base
