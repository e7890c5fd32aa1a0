#pragma once

#include "common/ItemKinds.h"
#include "common/PageKinds.h"

namespace Corvane::ViewModel::Playback {

class ViewUnit;

// Empties a unit and copies one unit into another; each field goes through its setter, so every
// step is announced. UI thread only.
class PlaybackHelper {
public:
    PlaybackHelper() = delete;

    // Keeps the fourth detail, the pinned mark, the central button and the unit's status object.
    static void ClearUnit(ViewUnit& unitForCleaning);
    // The item part (unless copyStateOnly) and the status indexes; an episode copied into the
    // footer gets no previous or next. Only locationTo decides; locationFrom says where copyFrom is.
    static void CopyUnits(ViewUnit& copyFrom, ViewUnit& copyTo, Common::UnitLocation locationFrom,
                          Common::UnitLocation locationTo, bool clearOrigin, bool copyStateOnly);
    static Common::BroadcastType GetBroadcastType(const ViewUnit& unit);
};

} // namespace Corvane::ViewModel::Playback
