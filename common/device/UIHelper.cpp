/*
 * Guards code that is about to use a UI element: a non-null pointer passes silently, a null one is
 * logged and refused.
 */
#include "common/device/UIHelper.h"

#include "common/log/ImprovedLogger.h"

namespace Corvane::Common {

bool UIHelper::IsUiElementNotNull(const QObject* uiElement, const QString& classNameForLogging,
                                  const QString& eventNameForLogging)
{
    // The pointer is compared but not followed, so QObject can stay an incomplete type.
    if (uiElement)
        return true;
    Logs::ImprovedLogger::Instance().AddToLog(
        Logs::ImprovedLogMessage(QStringLiteral("CATCH ERROR : ") + classNameForLogging + QStringLiteral(" : ")
                                     + eventNameForLogging + QStringLiteral(" : UI element is NULL"),
                                 QStringLiteral("")));
    return false;
}

} // namespace Corvane::Common
