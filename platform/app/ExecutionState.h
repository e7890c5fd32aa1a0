#pragma once

namespace Corvane::Platform {

// How the app's previous run ended, as the next start sees it.
enum class ExecutionState {
    NotRunning, // first start, or the run ended without saying so (a crash)
    Running, // another instance of the app is running right now
    Suspended, // another instance runs and is suspended (hidden)
    Terminated, // the run was suspended when it ended: the system ended it
    ClosedByUser, // the run ended in order
};

} // namespace Corvane::Platform
