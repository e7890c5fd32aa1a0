/*
 * Compares the wanted mode with the window's visibility, both when the wish is set and when the
 * visibility changes.
 */
#include "views/triggers/environment/FullScreenModeTrigger.h"

namespace Corvane::Views {

FullScreenModeTrigger::FullScreenModeTrigger(QObject* parent)
    : TriggerValueBase(parent)
{
}

void FullScreenModeTrigger::SetIsFullScreen(bool value)
{
    isFullScreen = value;
    // A missing window counts as not full screen, so a wish of false is then active.
    UpdateTrigger(m_window && m_window->visibility() == QWindow::FullScreen);
    Q_EMIT isFullScreenChanged();
}

void FullScreenModeTrigger::setWindow(QQuickWindow* window)
{
    disconnect(m_visibilityWatch);
    m_window = window;
    // A new window is not evaluated here; its next visibility change does that.
    if (window) {
        m_visibilityWatch = connect(window, &QWindow::visibilityChanged, this,
                                    [this](QWindow::Visibility visibility) { UpdateTrigger(visibility == QWindow::FullScreen); });
    }
    Q_EMIT windowChanged();
}

void FullScreenModeTrigger::UpdateTrigger(bool isFullScreenMode)
{
    SetIsActive(isFullScreen == isFullScreenMode);
}

} // namespace Corvane::Views
