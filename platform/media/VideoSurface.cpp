/*
 * Builds the GStreamer video output and lends it to a player for as long as there is an item to
 * draw into. The elements are made once, by open() itself or by the first real item;
 * setVideoItem() and useWith() may come in either order, since both end in handOver(), which works
 * out afresh what the player gets. The item's readiness travels separately: its signal is queued
 * to this object's thread and passed on to the player from there.
 */
#include "platform/media/VideoSurface.h"

#include "platform/core/DiagnosticLog.h"
#include "platform/media/MediaElements.h"
#include "platform/media/MediaPlayer.h"

#include <QMetaMethod>
#include <QVariant>

#include <gst/gst.h>

#include <utility>

namespace Corvane::Platform {

namespace {

constexpr const char* kSink = "qml6glsink";
constexpr const char* kBin = "glsinkbin";

} // namespace

VideoSurface::VideoSurface() = default;

bool VideoSurface::loadElements()
{
    // The static result is worked out once: threads that come meanwhile wait for it, and a failure
    // is remembered as well.
    static const bool loaded = MediaElements::loadPlugins({kSink, kBin});
    return loaded;
}

bool VideoSurface::open()
{
    // Setting m_openTried before the work keeps a failed attempt from being repeated or logged
    // again; later calls just return false.
    if (m_bin || std::exchange(m_openTried, true))
        return m_bin != nullptr;
    loadElements();
    GstElement* sink = gst_element_factory_make(kSink, nullptr);
    GstElement* bin = gst_element_factory_make(kBin, "videoSurface");
    if (!sink || !bin) {
        diagnosticLog(QStringLiteral("VideoSurface: no video output, the GL sink bin or the Qt Quick sink is missing"));
        // A new element has a floating reference; sinking it first makes it a real one, which the
        // unref then drops.
        if (sink)
            gst_object_unref(gst_object_ref_sink(sink));
        if (bin)
            gst_object_unref(gst_object_ref_sink(bin));
        return false;
    }
    // The bin takes the sink; the surface owns the bin until a player shares it.
    g_object_set(bin, "sink", sink, nullptr);
    m_bin = GST_ELEMENT(gst_object_ref_sink(bin));
    m_sink = sink;
    Q_EMIT opened();
    return true;
}

VideoSurface::~VideoSurface()
{
    if (!m_bin)
        return;
    // The player lets go before the sink loses its item and the bin its reference. m_player is a
    // plain pointer: a player that ends first has to be taken off with useWith(nullptr).
    if (m_player)
        m_player->setVideoSink(nullptr);
    g_object_set(m_sink, "widget", static_cast<gpointer>(nullptr), nullptr);
    gst_object_unref(m_bin);
}

void VideoSurface::setVideoItem(QObject* item)
{
    // The sink takes the pointer as its own item class: anything else would be used as one.
    if (item && !item->inherits("Qt6GLVideoItem")) {
        diagnosticLog(QStringLiteral("VideoSurface: not a video item - ") + QString::fromLatin1(item->metaObject()->className()));
        return;
    }
    if (item)
        open();
    QObject::disconnect(m_itemReadiness);
    m_item = item;
    if (m_sink)
        g_object_set(m_sink, "widget", static_cast<gpointer>(item), nullptr);
    // The item makes its context on the render thread and says so from there.
    if (item) {
        // The item's class is known only at run time, so signal and slot are looked up by name.
        const QMetaObject* meta = item->metaObject();
        const int signal = meta->indexOfSignal("itemInitializedChanged()");
        const int slot = staticMetaObject.indexOfSlot("onItemInitialized()");
        if (signal >= 0)
            m_itemReadiness = QObject::connect(item, meta->method(signal), this, staticMetaObject.method(slot),
                                               Qt::QueuedConnection);
    }
    handOver();
}

void VideoSurface::useWith(MediaPlayer* player)
{
    m_player = player;
    handOver();
}

bool VideoSurface::isItemReady() const { return m_item && m_item->property("itemInitialized").toBool(); }

void VideoSurface::onItemInitialized()
{
    // A queued call can arrive after the item was changed or removed, so the present item is asked
    // again.
    if (m_player && isItemReady())
        m_player->setVideoSinkReady();
}

void VideoSurface::handOver()
{
    if (m_player)
        m_player->setVideoSink(m_item && m_bin ? m_bin : nullptr, isItemReady());
}

} // namespace Corvane::Platform
