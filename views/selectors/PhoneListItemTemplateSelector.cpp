/*
 * Maps an item to its phone list row template key by testing its runtime type, the first match
 * deciding. Local files are split further by their file type. A null item or an unlisted kind ends
 * at the unknown-item key.
 */
#include "views/selectors/PhoneListItemTemplateSelector.h"

#include "common/ItemKinds.h"
#include "controller/downloader/DownloadSticker.h"
#include "types/Base/BroadcastPinnedItem.h"
#include "types/Local/BroadcastLocalListItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDetailListItem.h"
#include "types/Podcast/Podcast/BroadcastPodcastPodcastListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"

namespace Corvane::Views {

QString PhoneListItemTemplateSelector::SelectTemplateCore(const Types::Base::BroadcastBaseItem* item)
{
    // Adds the common prefix: "Phone_RadioItem" becomes
    // "ListViewItem_ListItemTemplate_Phone_RadioItem". TemplateCatalog::OrUnknown recognises list
    // keys by the "ListViewItem_" start, so the prefix must keep it.
    const auto key = [](const char* name) { return QStringLiteral("ListViewItem_ListItemTemplate_") + QLatin1String(name); };
    if (dynamic_cast<const Types::Radio::BroadcastRadioListItem*>(item))
        return key("Phone_RadioItem");
    if (dynamic_cast<const Types::Podcast::Podcast::BroadcastPodcastPodcastListItem*>(item))
        return key("Phone_PodcastItem");
    // A pinned item is a label item too; its own template comes first.
    if (dynamic_cast<const Types::Base::BroadcastPinnedItem*>(item))
        return key("Phone_PinnedItem");
    if (dynamic_cast<const Types::Base::BroadcastLabelItem*>(item))
        return key("Phone_LabelItem");
    if (dynamic_cast<const Types::Podcast::Episode::BroadcastPodcastEpisodeDetailListItem*>(item))
        return key("General_EpisodeItem");
    if (dynamic_cast<const Controller::Downloader::DownloadSticker*>(item))
        return key("Phone_DownloadingItem");
    if (const auto* local = dynamic_cast<const Types::Local::BroadcastLocalListItem*>(item)) {
        // `file` is tested before it is read. A local item without a file, or with any file type
        // but EPISODE, gets the recorded stream row.
        const bool episode = local->file && local->file->fileType == static_cast<qint32>(Common::LocalFileType::EPISODE);
        return episode ? key("Phone_DownloadedEpisodeItem") : key("Phone_RecordedStreamItem");
    }
    return key("General_UnknownItem");
}

} // namespace Corvane::Views
