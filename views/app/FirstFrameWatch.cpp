#include "views/app/FirstFrameWatch.h"

namespace Corvane::Views {

FirstFrameWatch::FirstFrameWatch(QObject* parent) : QObject(parent) {}

void FirstFrameWatch::setWindow(QQuickWindow* window)
{
    if (window == m_window)
        return;
    disconnect(m_swapped);
    m_window = window;
    Q_EMIT windowChanged();
    // The scene graph of a window is made as its first frame is drawn; in the threaded render
    // loop the UI thread waits for that frame, so it is never seen half made from here.
    if (!window || window->isSceneGraphInitialized()) {
        setShown(window != nullptr);
        return;
    }
    setShown(false);
    // Swapped on the render thread: the answer is taken on this object's thread.
    m_swapped = connect(window, &QQuickWindow::frameSwapped, this, [this] {
        disconnect(m_swapped);
        setShown(true);
    }, Qt::QueuedConnection);
}

void FirstFrameWatch::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged();
}

} // namespace Corvane::Views
