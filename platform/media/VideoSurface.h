#pragma once

#include <QObject>
#include <QPointer>

typedef struct _GstElement GstElement;

namespace Corvane::Platform {

class MediaPlayer;

// The video output of the shared player: a GL sink bin around the Qt Quick sink, drawing into
// the one video item of the user interface (a GstGLQt6VideoItem). Making the surface is cheap:
// the sink is made by open(), the first time something needs it. Loading the sink's plugin
// registers the item's QML type ("org.freedesktop.gstreamer.Qt6GLVideoItem 1.0") and is the
// slow part (GStreamer's registry, the GL and Qt Quick plugins): loadElements() does it on any
// thread beforehand, so that open() on the UI thread is quick. The scene graph must render with
// OpenGL.
//
// The sink opens only once the item has made its GL context, which it does at the first frame
// its window renders with it (the item's "itemInitialized"); a player given the sink through
// useWith() waits for that before it opens a source. A pipeline of its own sets sinkElement() as
// its "video-sink" and leaves NULL only after that.
//
// Threading: make, open, hand over the item and destroy on the UI thread; loadElements() on any.
class VideoSurface final : public QObject {
    Q_OBJECT

public:
    VideoSurface();
    ~VideoSurface() override;
    VideoSurface(const VideoSurface&) = delete;
    VideoSurface& operator=(const VideoSurface&) = delete;

    // Loads GStreamer and the plugins of the sink's elements, so that open() only makes them:
    // false when one is missing. Any thread; at most once a process does the work.
    static bool loadElements();

    // Makes the sink when it is not made yet (raising opened() before it returns); false
    // (logged once) when the GL or the Qt Quick sink is missing.
    bool open();
    // The sink is made.
    bool isValid() const { return m_bin != nullptr; }
    // The element for the player's "video-sink", null until open(); the surface keeps a
    // reference of its own.
    GstElement* sinkElement() const { return m_bin; }
    // The player that shows its video here: it gets the sink while an item is set and none
    // otherwise, since the sink fails every source, audio included, while it has no item.
    void useWith(MediaPlayer* player);
    // The video item the frames go to (a GstGLQt6VideoItem; anything else is refused and
    // logged); null takes the sink off it. Opens the surface when it is not open yet.
    void setVideoItem(QObject* item);
    QObject* videoItem() const { return m_item; }
    // The item has made its GL context: the sink can open.
    bool isItemReady() const;

Q_SIGNALS:
    // The sink has just been made, by whichever call opened it.
    void opened();

private Q_SLOTS:
    void onItemInitialized();

private:
    void handOver();

    GstElement* m_bin = nullptr;
    GstElement* m_sink = nullptr;
    QPointer<QObject> m_item;
    MediaPlayer* m_player = nullptr;
    QMetaObject::Connection m_itemReadiness;
    bool m_openTried = false;
};

} // namespace Corvane::Platform
