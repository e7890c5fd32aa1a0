#pragma once

#include <QStringList>

namespace Corvane::Views {

// Whether the web engine's sandbox can run in this process. The engine renders only with it:
// never as root (the engine runs unsandboxed there), never with the sandbox switched off by
// QTWEBENGINE_DISABLE_SANDBOX or by an engine switch in QTWEBENGINE_CHROMIUM_FLAGS or the
// arguments, and only where an unprivileged process may make a user namespace (the sandbox's
// first layer). Nothing here switches the sandbox off.
class WebEngineSandbox {
public:
    // The arguments are the application's: the engine reads its switches from them.
    static bool canRun(const QStringList& arguments);

    // The engine switches that take the sandbox away.
    static bool switchesOff(const QStringList& switches);

private:
    // Root, the environment and the kernel; answered once, before the application exists.
    static bool hostAllows();
    static bool userNamespaceWorks();
};

} // namespace Corvane::Views
