/*
 * Judges the orientation by the first visible top-level window, or by the primary screen when none
 * is visible; a square counts as landscape, and without a GUI application the answer is false.
 */
#include "platform/sysinfo/ViewInfo.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace Corvane::Platform {

bool ViewInfo::isLandscape()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    for (const QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible())
            return window->width() >= window->height();
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->size().width() >= screen->size().height();
}

} // namespace Corvane::Platform
