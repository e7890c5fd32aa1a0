/*
 * Keeps a copy of the process's working mode for QML bindings; the copy moves only when Refresh()
 * finds a difference.
 */
#include "views/shell/AppState.h"

#include "common/HouseKeeper.h"

#include <QQmlEngine>

namespace Corvane::Views {

AppState::AppState() : mode(Common::HouseKeeper::ApplicationWorkingMode.load()) {}

AppState& AppState::Instance()
{
    static AppState* const instance = new AppState;
    return *instance;
}

AppState* AppState::create(QQmlEngine*, QJSEngine*)
{
    AppState* instance = &Instance();
    // Without this the QML engine would own the shared instance and delete it on its own shutdown.
    QQmlEngine::setObjectOwnership(instance, QQmlEngine::CppOwnership);
    return instance;
}

void AppState::Refresh()
{
    const auto now = Common::HouseKeeper::ApplicationWorkingMode.load();
    if (now == mode)
        return;
    mode = now;
    Q_EMIT workingModeChanged();
}

} // namespace Corvane::Views
