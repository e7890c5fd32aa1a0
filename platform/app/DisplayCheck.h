#pragma once

#include <QString>

namespace Corvane::Platform {

// Whether a window can open at all, asked before the GUI application is made: without it Qt
// ends the process with a page of platform-plugin errors instead of one line that helps.
class DisplayCheck {
public:
    DisplayCheck() = delete;

    // True when a display server is named (DISPLAY or WAYLAND_DISPLAY) or a Qt platform is
    // chosen (QT_QPA_PLATFORM: offscreen, a test's virtual screen).
    static bool hasDisplay();
    // The one line to print without a display, naming the command that brings one.
    static QString missingDisplayMessage(const QString& program, const QString& command);
};

} // namespace Corvane::Platform
