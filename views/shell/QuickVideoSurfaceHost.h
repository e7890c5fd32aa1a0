#pragma once

#include "viewmodel/ports/VideoSurfaceHost.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>


namespace Corvane::Platform {
class VideoSurface;
}

namespace Corvane::Views {

// A video area of the markup (an item named "videoContainer"): placing the surface makes the
// player's GL video item inside the area and hands it to the video surface; full window moves
// the item over the whole window, and back into the area when it ends.
// The window the area is in goes full screen with the item over all of it in full window.
// Without a working video surface nothing is placed.
//
// The host owns the video item and removes it when it goes; the area and the surface are not
// owned and must outlive the host. A gone area places nothing. UI thread only.
class QuickVideoSurfaceHost final : public ViewModel::Ports::VideoSurfaceHost {
public:
    QuickVideoSurfaceHost(QQuickItem* container, Platform::VideoSurface* surface);
    ~QuickVideoSurfaceHost() override;
    QuickVideoSurfaceHost(const QuickVideoSurfaceHost&) = delete;
    QuickVideoSurfaceHost& operator=(const QuickVideoSurfaceHost&) = delete;

    bool PlaceSurface() override;
    void RemoveSurface() override;
    bool HasSurface() const override { return m_item != nullptr; }
    void SetFullWindow(bool enabled) override;

    bool IsFullWindow() const { return !m_fullWindow.isNull(); }
    QQuickItem* VideoItem() const { return m_item; }
    // The window shown full screen for the video; null out of full window.
    QQuickWindow* FullWindow() const { return m_fullWindow; }

private:
    void FitInto(QQuickItem* parent);

    QPointer<QQuickItem> m_container;
    Platform::VideoSurface* m_surface;
    QPointer<QQuickItem> m_item;
    QPointer<QQuickWindow> m_fullWindow;
    bool m_wasFullScreen = false;
    QMetaObject::Connection m_widthFollow;
    QMetaObject::Connection m_heightFollow;
};

} // namespace Corvane::Views
