/*
 * Builds the context menu for a saved file or a station on the recordings page. One status from
 * sources.history is looked up before the kind is known and serves both branches: a file reads its
 * player state from it, a station passes it to the listening and recording groups.
 */
#include "viewmodel/menus/MenuFlyoutRecordPageFactory.h"

#include "common/ControllerStates.h"
#include "types/Local/BroadcastLocalListItem.h"
#include "types/Radio/BroadcastRadioListItem.h"
#include "viewmodel/menus/LiveStatus.h"
#include "viewmodel/menus/MenuEntryGroups.h"

namespace Corvane::ViewModel {

using Common::ShadowPlayerState;

std::optional<QList<Ports::MenuEntry>>
MenuFlyoutRecordPageFactory::CreateMenuForRecordPage(const std::shared_ptr<Types::Base::BroadcastBaseItem>& item,
                                                     const MenuSources& sources) const
{
    if (!item)
        return std::nullopt;
    QList<Ports::MenuEntry> entries;
    const auto status = LiveStatus::Of(*item, sources.history);
    if (dynamic_cast<const Types::Local::BroadcastLocalListItem*>(item.get())) {
        // A file without a status counts as STOPPED and so offers the start.
        switch (status ? status->PlayerStateIndex() : ShadowPlayerState::STOPPED) {
        case ShadowPlayerState::STOPPED:
            MenuEntryGroups::Fixed(entries, item, "contextMenuStartPlayLocalFile", "StartLocalPlayback");
            break;
        // Stop is offered as soon as the player connects or buffers, not only once it plays.
        case ShadowPlayerState::CONNECTING:
        case ShadowPlayerState::BUFFERING:
        case ShadowPlayerState::PLAYING:
            MenuEntryGroups::Fixed(entries, item, "contextMenuStopPlayLocalFile", "StopLocalPlayback");
            break;
        // A paused file gets neither start nor stop; the delete and folder entries below are still
        // added.
        case ShadowPlayerState::PAUSED: break;
        }
        MenuEntryGroups::Fixed(entries, item, "contextMenuDeleteLocalFile", "DeleteLocalFile");
        MenuEntryGroups::Fixed(entries, item, "contextMenuOpenParentWindowsFolder", "OpenMediaFolder");
        return entries;
    }
    if (dynamic_cast<const Types::Radio::BroadcastRadioListItem*>(item.get())) {
        MenuEntryGroups::Fixed(entries, item, "contextMenuNavigateToStation", "NavigateToRadioStation");
        MenuEntryGroups::RadioListening(entries, item, status);
        MenuEntryGroups::RadioRecording(entries, item, status);
        return entries;
    }
    return std::nullopt;
}

} // namespace Corvane::ViewModel
