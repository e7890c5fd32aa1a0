#include "views/shell/QuickVideoSurfaceHost.h"

#include "platform/media/VideoSurface.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QRunnable>

namespace Corvane::Views {

namespace {

const QByteArray kVideoItemMarkup = "import org.freedesktop.gstreamer.Qt6GLVideoItem\n"
                                    "GstGLQt6VideoItem { objectName: \"videoSurfaceItem\" }\n";

} // namespace

QuickVideoSurfaceHost::QuickVideoSurfaceHost(QQuickItem* container, Platform::VideoSurface* surface)
    : m_container(container), m_surface(surface)
{
}

QuickVideoSurfaceHost::~QuickVideoSurfaceHost() { RemoveSurface(); }

bool QuickVideoSurfaceHost::PlaceSurface()
{
    if (m_item)
        return true;
    // A video that plays before the output has been made ready opens it here, before its source.
    if (!m_container || !m_surface || !m_surface->open())
        return false;
    QQmlEngine* engine = qmlEngine(m_container);
    if (!engine)
        return false;
    QQmlComponent component(engine);
    component.setData(kVideoItemMarkup, QUrl(QStringLiteral("qrc:/corvane/VideoSurfaceItem.qml")));
    auto* item = qobject_cast<QQuickItem*>(component.create(qmlContext(m_container)));
    if (!item)
        return false;
    // The host owns the item: the area keeps it only as its visual child.
    m_item = item;
    FitInto(m_container);
    m_surface->setVideoItem(item);
    return true;
}

void QuickVideoSurfaceHost::RemoveSurface()
{
    if (!m_item)
        return;
    SetFullWindow(false);
    if (m_surface && m_surface->videoItem() == m_item)
        m_surface->setVideoItem(nullptr);
    // Out of its window first: the item cannot follow a window change while it is destroyed.
    QObject::disconnect(m_widthFollow);
    QObject::disconnect(m_heightFollow);
    // and its scene graph node goes with the window's next sync, so it is deleted from the loop.
    QQuickItem* item = m_item;
    QQuickWindow* window = item->window();
    m_item.clear();
    item->setParentItem(nullptr);
    // Entering a rendering window, the video item schedules a render job of its own that calls
    // back into it at the next sync; an item deleted before that sync is used after its end.
    // A job scheduled now runs after that one, and only then is the item deleted.
    if (window && window->isSceneGraphInitialized()) {
        window->scheduleRenderJob(QRunnable::create([item] { QMetaObject::invokeMethod(item, &QObject::deleteLater); }),
                                  QQuickWindow::BeforeSynchronizingStage);
        window->update();
    } else {
        item->deleteLater();
    }
}

void QuickVideoSurfaceHost::SetFullWindow(bool enabled)
{
    if (!m_item || enabled == IsFullWindow())
        return;
    if (enabled) {
        // The item stays in its window (its frames are drawn by that window's scene graph):
        // the window goes full screen and the item covers it.
        QQuickWindow* window = m_container ? m_container->window() : nullptr;
        if (!window)
            return;
        m_fullWindow = window;
        m_wasFullScreen = window->windowStates().testFlag(Qt::WindowFullScreen);
        FitInto(window->contentItem());
        m_item->setZ(1000);
        window->showFullScreen();
    } else {
        FitInto(m_container);
        m_item->setZ(0);
        if (m_fullWindow && !m_wasFullScreen)
            m_fullWindow->showNormal();
        m_fullWindow.clear();
    }
}

void QuickVideoSurfaceHost::FitInto(QQuickItem* parent)
{
    m_item->setParentItem(parent);
    m_item->setPosition({0, 0});
    m_item->setSize(parent ? parent->size() : QSizeF());
    QObject::disconnect(m_widthFollow);
    QObject::disconnect(m_heightFollow);
    if (!parent)
        return;
    QQuickItem* item = m_item;
    m_widthFollow = QObject::connect(parent, &QQuickItem::widthChanged, item, [item, parent] { item->setWidth(parent->width()); });
    m_heightFollow =
        QObject::connect(parent, &QQuickItem::heightChanged, item, [item, parent] { item->setHeight(parent->height()); });
}

} // namespace Corvane::Views
