#pragma once

#include "types/Base/BroadcastBaseItem.h"

#include <QString>

#include <memory>

namespace Corvane::ViewModel::Ports {

// One entry of a context menu: the text shown and what choosing it hands to the context
// command (the action name, the item and the item's id as decimal text).
struct MenuEntry {
    QString text;
    QString actionType;
    std::shared_ptr<Types::Base::BroadcastBaseItem> item;
    QString itemId;
};

} // namespace Corvane::ViewModel::Ports
