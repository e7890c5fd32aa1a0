#pragma once

#include "common/AppStates.h"

#include <atomic>

namespace Corvane::Common {

// App-wide state written on the UI thread and read from any thread.
// All three start at 0: UNKNOWN, FOREGROUND, UNKNOWN.
class HouseKeeper final {
public:
    HouseKeeper() = delete;

    static inline std::atomic<AppStatus> ApplicationStatus{AppStatus::UNKNOWN};
    static inline std::atomic<AppLifeCircleState> ApplicationLifeCircleState{AppLifeCircleState::FOREGROUND};
    static inline std::atomic<AppWorkingMode> ApplicationWorkingMode{AppWorkingMode::UNKNOWN};

    static_assert(std::atomic<AppStatus>::is_always_lock_free);
    static_assert(std::atomic<AppLifeCircleState>::is_always_lock_free);
    static_assert(std::atomic<AppWorkingMode>::is_always_lock_free);
};

} // namespace Corvane::Common
