#pragma once

#include "platform/app/ExecutionState.h"

#include <QString>

namespace Corvane::Views {

// One launch as the app receives it: the tile's texts (empty for a plain start) and how the
// run before ended, or Running for a later start that reached this process.
struct LaunchActivatedEventArgs {
    QString Arguments;
    QString TileId;
    Platform::ExecutionState PreviousExecutionState = Platform::ExecutionState::NotRunning;
};

} // namespace Corvane::Views
