/*
 * Reports on stdout when the app's first exposed window shows a dashboard tile, then asks the app
 * to quit. An application-wide event filter picks up the window, and after that each swapped frame
 * prompts a look through its visible items until a tile turns up. The QGuiApplication must exist
 * before an instance does, since construction installs the filter on it.
 */
#include "DashboardWatch.h"

#include "platform/app/QuitPath.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQuickItem>
#include <QSGRendererInterface>

#include <cstdio>

namespace {

bool showsTile(const QQuickItem* item)
{
    for (const QQuickItem* child : item->childItems()) {
        // A hidden child is skipped with its whole subtree, so a tile on a hidden page does not
        // count.
        if (!child->isVisible())
            continue;
        if (child->objectName() == u"dashboardTile" || showsTile(child))
            return true;
    }
    return false;
}

const char* rendererName(const QQuickWindow& window)
{
    switch (window.rendererInterface()->graphicsApi()) {
    case QSGRendererInterface::Software: return "software";
    case QSGRendererInterface::OpenGL: return "opengl";
    default: return "other";
    }
}

} // namespace

DashboardWatch::DashboardWatch(QObject* parent) : QObject(parent) { qGuiApp->installEventFilter(this); }

bool DashboardWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && !m_window) {
        if (auto* window = qobject_cast<QQuickWindow*>(watched)) {
            m_window = window;
            // Swapped on the render thread; the items are looked at here.
            connect(window, &QQuickWindow::frameSwapped, this, &DashboardWatch::FrameShown, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void DashboardWatch::FrameShown()
{
    // Queued frames can still arrive after the quit request; m_done keeps the report to one line,
    // and the QPointer is null once the window is gone.
    if (m_done || !m_window || !showsTile(m_window->contentItem()))
        return;
    m_done = true;
    std::fprintf(stdout, "corvane-demo: dashboard filled renderer=%s platform=%s\n", rendererName(*m_window),
                 qPrintable(QGuiApplication::platformName()));
    std::fflush(stdout);
    Corvane::Platform::QuitPath::requestQuit(QStringLiteral("the dashboard is filled"));
}
