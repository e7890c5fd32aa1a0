/*
 * Puts the shared player's GL video item into a page area and takes it out again. PlaceSurface
 * opens the output, builds the item from inline markup and hands it to the surface; RemoveSurface
 * undoes this and also runs from the destructor. The areas share one surface pointer, which they
 * don't own, so an area detaches the surface only while it still shows that area's own item.
 */
#include "views/pages/VideoGridContainer.h"

#include "common/log/ImprovedLogger.h"
#include "platform/media/VideoSurface.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace Corvane::Views {

using Common::Logs::ImprovedLogger;
using Common::Logs::ImprovedLogMessage;

namespace {

Platform::VideoSurface* g_surface = nullptr;

// The item type exists once the surface is open.
const QByteArray kVideoItemMarkup = QByteArrayLiteral(
    "import QtQuick\nimport org.freedesktop.gstreamer.Qt6GLVideoItem\nGstGLQt6VideoItem { anchors.fill: parent }\n");

} // namespace

VideoGridContainer::VideoGridContainer(QQuickItem* parent) : QQuickItem(parent) {}

VideoGridContainer::~VideoGridContainer() { RemoveSurface(); }

void VideoGridContainer::SetVideoSurface(Platform::VideoSurface* surface) { g_surface = surface; }

bool VideoGridContainer::PlaceSurface()
{
    if (videoItem)
        return true;
    QQmlContext* context = qmlContext(this);
    // A video that plays before the output has been made ready opens it here, before its source.
    if (!g_surface || !g_surface->open() || !context || !context->engine())
        return false;
    QQmlComponent component(context->engine());
    component.setData(kVideoItemMarkup, QUrl());
    QObject* made = component.beginCreate(context);
    auto* item = qobject_cast<QQuickItem*>(made);
    if (!item) {
        delete made;
        ImprovedLogger::Instance().AddToLog(
            ImprovedLogMessage(QStringLiteral("VideoGridContainer : no video item"), component.errorString()));
        return false;
    }
    // The parent is set between beginCreate and completeCreate, so the markup's anchors.fill:
    // parent finds this area when its binding is first evaluated.
    item->setParentItem(this);
    component.completeCreate();
    g_surface->setVideoItem(item);
    // Reading the item back shows whether the surface took it; if not, the item is deleted and
    // hasVideo stays false.
    if (g_surface->videoItem() != item) {
        delete item;
        return false;
    }
    videoItem = item;
    Q_EMIT hasVideoChanged();
    return true;
}

void VideoGridContainer::RemoveSurface()
{
    if (!videoItem)
        return;
    // Detached before the delete, so the surface isn't left pointing at a destroyed item. If
    // another area has placed its item since, that one stays.
    if (g_surface && g_surface->videoItem() == videoItem)
        g_surface->setVideoItem(nullptr);
    delete videoItem.data();
    SetFullWindow(false);
    Q_EMIT hasVideoChanged();
}

void VideoGridContainer::SetFullWindow(bool enabled)
{
    if (fullWindow == enabled)
        return;
    fullWindow = enabled;
    Q_EMIT fullWindowChanged();
}

} // namespace Corvane::Views
