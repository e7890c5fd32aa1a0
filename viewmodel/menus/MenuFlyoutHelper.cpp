/*
 * Fills one MenuEntry from its arguments. A null item is accepted and leaves the id text empty; an
 * itemID of 42 becomes "42".
 */
#include "viewmodel/menus/MenuFlyoutHelper.h"

namespace Corvane::ViewModel {

Ports::MenuEntry MenuFlyoutHelper::CreateItem(const QString& neededItemText, const QString& actionType,
                                              const std::shared_ptr<Types::Base::BroadcastBaseItem>& baseItem)
{
    return Ports::MenuEntry{neededItemText, actionType, baseItem,
                            baseItem ? QString::number(baseItem->itemID) : QString()};
}

} // namespace Corvane::ViewModel
