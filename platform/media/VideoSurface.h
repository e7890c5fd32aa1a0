#pragma once

#include <QObject>
#include <QPointer>

typedef struct _GstElement GstElement;

namespace Corvane::Platform {

class MediaPlayer;

// The video output of the shared player: a GL sink bin around the Qt Quick sink, drawing into
// the one video item of the user interface (a GstGLQt6VideoItem). Make it before the QML engine
// loads: making the sink registers the item's QML type ("org.freedesktop.gstreamer.Qt6GLVideoItem
// 1.0"). The scene graph must render with OpenGL.
//
// The sink opens only once the item has made its GL context, which it does at the first frame
// its window renders with it (the item's "itemInitialized"); a player given the sink through
// useWith() waits for that before it opens a source. A pipeline of its own sets sinkElement() as
// its "video-sink" and leaves NULL only after that.
//
// Threading: make, hand over the item and destroy on the UI thread.
class VideoSurface final : public QObject {
    Q_OBJECT

public:
    VideoSurface();
    ~VideoSurface() override;
    VideoSurface(const VideoSurface&) = delete;
    VideoSurface& operator=(const VideoSurface&) = delete;

    // False (logged) when the GL or the Qt Quick sink is missing.
    bool isValid() const { return m_bin != nullptr; }
    // The element for the player's "video-sink"; the surface keeps a reference of its own.
    GstElement* sinkElement() const { return m_bin; }
    // The player that shows its video here: it gets the sink while an item is set and none
    // otherwise, since the sink fails every source, audio included, while it has no item.
    void useWith(MediaPlayer* player);
    // The video item the frames go to (a GstGLQt6VideoItem; anything else is refused and
    // logged); null takes the sink off it.
    void setVideoItem(QObject* item);
    QObject* videoItem() const { return m_item; }
    // The item has made its GL context: the sink can open.
    bool isItemReady() const;

private Q_SLOTS:
    void onItemInitialized();

private:
    void handOver();

    GstElement* m_bin = nullptr;
    GstElement* m_sink = nullptr;
    QPointer<QObject> m_item;
    MediaPlayer* m_player = nullptr;
    QMetaObject::Connection m_itemReadiness;
};

} // namespace Corvane::Platform
