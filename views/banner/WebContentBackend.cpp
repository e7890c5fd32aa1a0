/*
 * Picks the engine's markup once, at construction, from the program's arguments; m_engine stays
 * empty if the sandbox cannot run or CORVANE_WEBENGINE is not defined.
 */
#include "views/banner/WebContentBackend.h"

#ifdef CORVANE_WEBENGINE
#include "views/banner/webengine/WebEngineSandbox.h"
#include "views/module/ViewsModule.h"

#include <QCoreApplication>
#endif

namespace Corvane::Views {

WebContentBackend::WebContentBackend(QObject* parent) : QObject(parent)
{
#ifdef CORVANE_WEBENGINE
    if (WebEngineSandbox::canRun(QCoreApplication::arguments()))
        m_engine = ViewsModule::qmlUrl(QStringLiteral("controls/WebContentEngine.qml"));
#endif
}

} // namespace Corvane::Views
