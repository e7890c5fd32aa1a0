#pragma once

#include <QString>

class QObject;

namespace Corvane::Common {

class UIHelper {
public:
    UIHelper() = delete;

    // False, with one log entry naming the class and the event, when uiElement is null.
    static bool IsUiElementNotNull(const QObject* uiElement, const QString& classNameForLogging,
                                   const QString& eventNameForLogging);
};

} // namespace Corvane::Common
