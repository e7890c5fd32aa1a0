/*
 * Maps an item to its desktop tile template key by testing its runtime type from top to bottom.
 * The first match decides, so a type that derives from another must be tested before it. A null
 * item fails every cast and ends at the unknown-item key.
 */
#include "views/selectors/DesktopTileItemTemplateSelector.h"

#include "controller/downloader/DownloadSticker.h"
#include "types/Base/BroadcastFavListItem.h"
#include "types/Base/BroadcastPinnedItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"

namespace Corvane::Views {

QString DesktopTileItemTemplateSelector::SelectTemplateCore(const Types::Base::BroadcastBaseItem* item)
{
    const auto key = [](const char* name) { return QStringLiteral("GridViewItem_SpacedTileItemTemplate_") + QLatin1String(name); };
    if (dynamic_cast<const Types::Radio::BroadcastRadioListItem*>(item)) {
        // A "small" radio or podcast item takes the shared fake-item template:
        // key("General_FakeItem") gives "GridViewItem_SpacedTileItemTemplate_General_FakeItem".
        if (item->customStyle == u"small")
            return key("General_FakeItem");
        return key("Desktop_RadioItem");
    }
    if (dynamic_cast<const Types::Podcast::Podcast::BroadcastPodcastPodcastListItem*>(item)) {
        if (item->customStyle == u"small")
            return key("General_FakeItem");
        return key("Desktop_PodcastItem");
    }
    if (dynamic_cast<const Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem*>(item))
        return key("General_EpisodeItem");
    // Must stay above the label test: a pinned item is a label item too and would otherwise get
    // the label template.
    if (dynamic_cast<const Types::Base::BroadcastPinnedItem*>(item))
        return key("Desktop_PinnedItem");
    if (dynamic_cast<const Types::Base::BroadcastFavListItem*>(item))
        return key("Desktop_FavoriteItem");
    if (dynamic_cast<const Types::Base::BroadcastLabelItem*>(item))
        return key("Desktop_LabelItem");
    if (dynamic_cast<const Controller::Downloader::DownloadSticker*>(item))
        return key("Desktop_DownloadingItem");
    return key("General_UnknownItem");
}

} // namespace Corvane::Views
