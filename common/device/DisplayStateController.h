#pragma once

namespace Corvane::Common {

// Keeps the screen on while media plays. For the UI thread.
class DisplayStateController {
public:
    DisplayStateController() = delete;

    // Asks for the screen to stay on, once; a failed request leaves it inactive.
    static void ActivateDisplay();
    // Gives the request back when one is held.
    static void ReleaseDisplay();
    static bool IsDisplayActivated();
};

} // namespace Corvane::Common
