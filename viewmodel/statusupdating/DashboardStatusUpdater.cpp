/*
 * Walks a mixed dashboard list and hands each item to the updater for its type, radio or podcast;
 * for counting time, the whole list goes to the radio updater.
 */
#include "viewmodel/statusupdating/DashboardStatusUpdater.h"

#include "viewmodel/statusupdating/PodcastStatusUpdating.h"
#include "viewmodel/statusupdating/RadioStatusUpdater.h"

namespace Corvane::ViewModel::StatusUpdating {

void DashboardStatusUpdater::UpdateDashboardItemsViewPart(
    const History& history, const std::shared_ptr<Types::Base::BroadcastListView>& listView) const
{
    if (!listView || !listView->Data())
        return;
    for (const auto& item : *listView->Data()) {
        // dynamic_cast on a null pointer gives null, so an empty entry fails both tests and is
        // passed over, as is an item of another type.
        if (auto* radio = dynamic_cast<Types::Radio::BroadcastRadioListItem*>(item.get()))
            RadioStatusUpdater::UpdateRadioItem(history, *radio);
        else if (auto* podcast = dynamic_cast<Types::Podcast::Podcast::BroadcastPodcastPodcastListItem*>(item.get()))
            PodcastStatusUpdating::UpdatePodcastItem(history, *podcast);
    }
}

void DashboardStatusUpdater::CountTimeForDashboardListView(
    const std::shared_ptr<Types::Base::BroadcastListView>& listView) const
{
    RadioStatusUpdater().CountTimeForRadioListView(listView);
}

} // namespace Corvane::ViewModel::StatusUpdating
