/*
 * Picks a list row's container style key on a desktop by testing the item's runtime type. Station,
 * podcast, episode and local file rows share the regular style, so the order of the tests doesn't
 * matter. A null item fails every cast and gets the navigation style, like other kinds.
 */
#include "views/selectors/DesktopItemContainerStyleSelector.h"

#include "types/Local/BroadcastLocalListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"

namespace Corvane::Views {

QString DesktopItemContainerStyleSelector::SelectContainerCore(const Types::Base::BroadcastBaseItem* item)
{
    const bool regular = dynamic_cast<const Types::Radio::BroadcastRadioListItem*>(item)
           || dynamic_cast<const Types::Podcast::Podcast::BroadcastPodcastPodcastListItem*>(item)
           || dynamic_cast<const Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem*>(item)
           || dynamic_cast<const Types::Local::BroadcastLocalListItem*>(item);
    return regular ? QStringLiteral("Style_ListViewItem_Desktop_RegularListItem") : QStringLiteral("Style_ListViewItem_Desktop_NavigationItem");
}

} // namespace Corvane::Views
