/*
 * Holds the two marks of a menu entry; a setter returns early on an equal value, otherwise stores
 * first and then emits.
 */
#include "viewmodel/TabItemModel.h"

namespace Corvane::ViewModel {

TabItemModel::TabItemModel(QObject* parent) : QObject(parent) {}

void TabItemModel::SetIsItemActive(bool value)
{
    if (isItemActive == value)
        return;
    isItemActive = value;
    Q_EMIT isItemActiveChanged();
}

void TabItemModel::SetIsItemHasActivity(bool value)
{
    if (isItemHasActivity == value)
        return;
    isItemHasActivity = value;
    Q_EMIT isItemHasActivityChanged();
}

} // namespace Corvane::ViewModel
