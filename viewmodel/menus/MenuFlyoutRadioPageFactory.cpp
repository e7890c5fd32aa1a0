/*
 * Builds the context menu for a station, a pinned item or a label on the radio page. The checks
 * run from the station over the pinned item to the label, and the first match returns, so their
 * order decides the menu. The station's status comes from sources.history.
 */
#include "viewmodel/menus/MenuFlyoutRadioPageFactory.h"

#include "types/Base/BroadcastPinnedItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "viewmodel/menus/LiveStatus.h"
#include "viewmodel/menus/MenuEntryGroups.h"

namespace Corvane::ViewModel {

std::optional<QList<Ports::MenuEntry>>
MenuFlyoutRadioPageFactory::CreateMenuForRadioPage(const std::shared_ptr<Types::Base::BroadcastBaseItem>& item,
                                                   const MenuSources& sources) const
{
    if (!item)
        return std::nullopt;
    QList<Ports::MenuEntry> entries;
    if (dynamic_cast<const Types::Radio::BroadcastRadioListItem*>(item.get())) {
        if (item->customStyle == u"small") {
            MenuEntryGroups::HomePin(entries, item);
            return entries;
        }
        // The listening and recording groups share this one status; the favour group between them
        // does not use it.
        const auto status = LiveStatus::Of(*item, sources.history);
        MenuEntryGroups::Fixed(entries, item, "contextMenuNavigateToStation", "NavigateToRadioStation");
        MenuEntryGroups::RadioListening(entries, item, status);
        MenuEntryGroups::Favour(entries, item, "FavorRadioStation", "UnfavorRadioStation");
        MenuEntryGroups::RadioRecording(entries, item, status);
        MenuEntryGroups::SecondaryTile(entries, item, sources);
        return entries;
    }
    // A pinned item is a label too: it is only ever unpinned here.
    if (dynamic_cast<const Types::Base::BroadcastPinnedItem*>(item.get())) {
        // With isPinned other than 1 there is nothing to unpin, and the empty list keeps the item
        // from reaching the label branch.
        if (item->isPinned == 1)
            MenuEntryGroups::HomePin(entries, item);
        return entries;
    }
    if (dynamic_cast<const Types::Base::BroadcastLabelItem*>(item.get())) {
        MenuEntryGroups::HomePin(entries, item);
        return entries;
    }
    return std::nullopt;
}

} // namespace Corvane::ViewModel
