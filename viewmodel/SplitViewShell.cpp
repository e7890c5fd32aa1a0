/*
 * Builds the menu entries as children of the shell, which deletes them with itself.
 */
#include "viewmodel/SplitViewShell.h"

namespace Corvane::ViewModel {

// Members are initialised in declaration order: shellList comes before the entries, so addItem can
// append to it.
SplitViewShell::SplitViewShell(QObject* parent)
    : QObject(parent), dashboardItem(addItem()), radioItem(addItem()), podcastItem(addItem()), recordItem(addItem()),
      platformsItem(addItem()), signinItem(addItem()), settingsItem(addItem())
{
}

TabItemModel* SplitViewShell::addItem()
{
    auto* item = new TabItemModel(this);
    shellList.append(item);
    return item;
}

void SplitViewShell::DeactivateAll()
{
    for (TabItemModel* item : shellList) {
        if (item->IsItemActive())
            item->SetIsItemActive(false);
    }
}

} // namespace Corvane::ViewModel
