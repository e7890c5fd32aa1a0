/*
 * Reads the environment only and connects to nothing, so a named display may still turn out to be
 * unreachable.
 */
#include "platform/app/DisplayCheck.h"

#include <QtGlobal>

namespace Corvane::Platform {

bool DisplayCheck::hasDisplay()
{
    // A variable set to an empty string counts the same as an unset one.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

QString DisplayCheck::missingDisplayMessage(const QString& program, const QString& command)
{
    return QStringLiteral("%1: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                          "start it with a virtual one: xvfb-run -a %2")
        .arg(program, command);
}

} // namespace Corvane::Platform
