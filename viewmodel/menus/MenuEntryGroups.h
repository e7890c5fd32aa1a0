#pragma once

#include "types/Base/BroadcastBaseItem.h"
#include "types/LivingItems/ControllerStatus.h"
#include "viewmodel/menus/MenuSources.h"
#include "viewmodel/ports/MenuEntry.h"

#include <QList>

namespace Corvane::ViewModel {

// The groups of entries that several page menus share. Each appends the entry (or entries)
// of the first row of its table that holds for the item, or nothing. Texts come from the
// app's strings by key, except the podcast listening texts, which are fixed.
class MenuEntryGroups {
public:
    using Entries = QList<Ports::MenuEntry>;
    using Item = std::shared_ptr<Types::Base::BroadcastBaseItem>;
    using Status = std::shared_ptr<Types::LivingItems::ControllerStatus>;

    MenuEntryGroups() = delete;

    // One entry of a string key and an action.
    static void Fixed(Entries& entries, const Item& item, const char* key, const char* action);
    // Start, stop or continue listening to a station.
    static void RadioListening(Entries& entries, const Item& item, const Status& status);
    // Record and cut plus record continuously, or stop recording; nothing while tagging.
    static void RadioRecording(Entries& entries, const Item& item, const Status& status);
    // "Start Listen" (an audio latest episode) or "Start Watching", "Stop Listen", "Continue
    // Listen", by the podcast's live status.
    static void PodcastListening(Entries& entries, const Item& item, const Status& status);
    // Pin to or unpin from the launcher, by whether a tile of the station's stream or the
    // podcast exists; nothing for other items or ones without them.
    static void SecondaryTile(Entries& entries, const Item& item, const MenuSources& sources);
    // Pin to or unpin from the dashboard, by isPinned 0 or 1.
    static void HomePin(Entries& entries, const Item& item);
    // Favour or unfavour, by isFavorite 0 or 1, with the page's actions.
    static void Favour(Entries& entries, const Item& item, const char* favourAction, const char* unfavourAction);
};

} // namespace Corvane::ViewModel
