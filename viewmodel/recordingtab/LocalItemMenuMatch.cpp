/*
 * Links a saved item to its controller status by comparing ids.
 */
#include "viewmodel/recordingtab/LocalItemMenuMatch.h"

namespace Corvane::ViewModel::RecordingTab {

bool LocalItemMenuMatch::Matches(const Types::LivingItems::ControllerStatus& status,
                                 const Types::Local::BroadcastLocalListItem& item)
{
    // An item without file data matches nothing.
    return item.file && status.ControllerId() == item.file->fileUID;
}

LocalItemMenuMatch::Status LocalItemMenuMatch::Find(const QList<Status>& history,
                                                    const Types::Local::BroadcastLocalListItem& item)
{
    // History entries may be null and are passed over; with several matches the earliest in the
    // list wins.
    for (const Status& status : history) {
        if (status && Matches(*status, item))
            return status;
    }
    return nullptr;
}

} // namespace Corvane::ViewModel::RecordingTab
