#pragma once

namespace Corvane::Platform {

// Facts about the app's current view.
class ViewInfo {
public:
    ViewInfo() = delete;

    // True when the app's window (or, before it exists, the primary screen) is at
    // least as wide as it is high; false without a display.
    static bool isLandscape();
};

} // namespace Corvane::Platform
