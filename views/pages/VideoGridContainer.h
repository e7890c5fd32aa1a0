#pragma once

#include "viewmodel/ports/VideoSurfaceHost.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Platform {
class VideoSurface;
}

namespace Corvane::Views {

// A page's video area: while the playback places the player's video here, the area holds the
// one GL video item the shared player draws into, filling the area. The video output is the
// process's one, handed over once before the pages load and opened by the first area that
// places it if it is not open by then; without it no video is placed.
// UI thread only.
class VideoGridContainer : public QQuickItem, public ViewModel::Ports::VideoSurfaceHost {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool fullWindow READ FullWindow NOTIFY fullWindowChanged)
    Q_PROPERTY(bool hasVideo READ HasSurface NOTIFY hasVideoChanged)

public:
    explicit VideoGridContainer(QQuickItem* parent = nullptr);
    ~VideoGridContainer() override;

    // The output the areas place; null: none (the areas take their video off first).
    static void SetVideoSurface(Platform::VideoSurface* surface);

    bool FullWindow() const { return fullWindow; }

    // VideoSurfaceHost
    bool PlaceSurface() override;
    void RemoveSurface() override;
    bool HasSurface() const override { return !videoItem.isNull(); }
    void SetFullWindow(bool enabled) override;

Q_SIGNALS:
    void fullWindowChanged();
    void hasVideoChanged();

private:
    QPointer<QQuickItem> videoItem;
    bool fullWindow = false;
};

} // namespace Corvane::Views
