#pragma once

#include "types/LivingItems/ControllerStatus.h"
#include "types/Local/BroadcastLocalListItem.h"

#include <QList>

#include <memory>

namespace Corvane::ViewModel::RecordingTab {

// How the recordings page's menu finds the running controller of a saved item: the status
// whose controller id is the item's uid, compared exactly. No state; any thread.
class LocalItemMenuMatch {
public:
    using Status = std::shared_ptr<Types::LivingItems::ControllerStatus>;

    LocalItemMenuMatch() = delete;

    static bool Matches(const Types::LivingItems::ControllerStatus& status,
                        const Types::Local::BroadcastLocalListItem& item);
    // The first matching status of the history, or none.
    static Status Find(const QList<Status>& history, const Types::Local::BroadcastLocalListItem& item);
};

} // namespace Corvane::ViewModel::RecordingTab
