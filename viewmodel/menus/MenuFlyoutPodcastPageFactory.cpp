/*
 * Builds the context menu for a podcast or a label on the podcast page. The item's runtime type
 * picks the branch, and the entries appear in the order in which the MenuEntryGroups calls append
 * them. The result is a list for the two known kinds and std::nullopt otherwise.
 */
#include "viewmodel/menus/MenuFlyoutPodcastPageFactory.h"

#include "types/Base/BroadcastLabelItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "viewmodel/menus/LiveStatus.h"
#include "viewmodel/menus/MenuEntryGroups.h"

namespace Corvane::ViewModel {

std::optional<QList<Ports::MenuEntry>>
MenuFlyoutPodcastPageFactory::CreateMenuForPodcastPage(const std::shared_ptr<Types::Base::BroadcastBaseItem>& item,
                                                       const MenuSources& sources) const
{
    if (!item)
        return std::nullopt;
    QList<Ports::MenuEntry> entries;
    if (dynamic_cast<const Types::Podcast::Podcast::BroadcastPodcastPodcastListItem*>(item.get())) {
        // The small style is tested before anything else is added, so the home pin is the one
        // group such a tile can get.
        if (item->customStyle == u"small") {
            MenuEntryGroups::HomePin(entries, item);
            return entries;
        }
        MenuEntryGroups::Fixed(entries, item, "contextMenuShowAllEpisodes", "ShowAllEpisodes");
        // The running controllers decide here, not the history list.
        MenuEntryGroups::PodcastListening(entries, item, LiveStatus::Of(*item, sources.running));
        MenuEntryGroups::Favour(entries, item, "FavorPodcastGroup", "UnfavorPodcastGroup");
        MenuEntryGroups::SecondaryTile(entries, item, sources);
        return entries;
    }
    if (dynamic_cast<const Types::Base::BroadcastLabelItem*>(item.get())) {
        MenuEntryGroups::HomePin(entries, item);
        return entries;
    }
    return std::nullopt;
}

} // namespace Corvane::ViewModel
