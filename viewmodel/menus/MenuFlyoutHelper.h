#pragma once

#include "viewmodel/ports/MenuEntry.h"

namespace Corvane::ViewModel {

// Makes one context menu entry.
class MenuFlyoutHelper {
public:
    MenuFlyoutHelper() = delete;

    // The entry shows neededItemText and hands actionType, the item and the item's itemID as
    // decimal text to the context command.
    static Ports::MenuEntry CreateItem(const QString& neededItemText, const QString& actionType,
                                       const std::shared_ptr<Types::Base::BroadcastBaseItem>& baseItem);
};

} // namespace Corvane::ViewModel
