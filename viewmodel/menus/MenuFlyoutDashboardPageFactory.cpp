/*
 * Builds the context menu for an item on the dashboard. The item's runtime type, found by
 * dynamic_cast, picks the branch, and MenuEntryGroups appends entries to one list, so the order of
 * the calls is the order of the menu. What the item is doing at the moment comes from
 * sources.history through LiveStatus::Of.
 */
#include "viewmodel/menus/MenuFlyoutDashboardPageFactory.h"

#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "viewmodel/menus/LiveStatus.h"
#include "viewmodel/menus/MenuEntryGroups.h"

namespace Corvane::ViewModel {

std::optional<QList<Ports::MenuEntry>>
MenuFlyoutDashboardPageFactory::CreateMenuForDashboardPage(const std::shared_ptr<Types::Base::BroadcastBaseItem>& item,
                                                           const MenuSources& sources) const
{
    if (!item)
        return std::nullopt;
    QList<Ports::MenuEntry> entries;
    const bool small = item->customStyle == u"small";
    if (dynamic_cast<const Types::Radio::BroadcastRadioListItem*>(item.get())) {
        // A small tile is still a known kind, so it gets an empty list and not std::nullopt.
        if (small)
            return entries;
        // One lookup serves the listening and the recording group, so both choose from the same
        // status.
        const auto status = LiveStatus::Of(*item, sources.history);
        MenuEntryGroups::Fixed(entries, item, "contextMenuNavigateToStation", "NavigateToRadioStation");
        MenuEntryGroups::RadioListening(entries, item, status);
        MenuEntryGroups::RadioRecording(entries, item, status);
        MenuEntryGroups::SecondaryTile(entries, item, sources);
        return entries;
    }
    if (dynamic_cast<const Types::Podcast::Podcast::BroadcastPodcastPodcastListItem*>(item.get())) {
        if (small)
            return entries;
        MenuEntryGroups::Fixed(entries, item, "contextMenuShowAllEpisodes", "ShowAllEpisodes");
        MenuEntryGroups::PodcastListening(entries, item, LiveStatus::Of(*item, sources.history));
        MenuEntryGroups::SecondaryTile(entries, item, sources);
        return entries;
    }
    return std::nullopt;
}

} // namespace Corvane::ViewModel
