#pragma once

namespace Corvane::ViewModel::Ports {

// One place where video can be shown (the footer's, the episode page's or the local file
// page's video area). The shared media player draws into the surface while one is placed.
// UI thread only.
class VideoSurfaceHost {
public:
    virtual ~VideoSurfaceHost() = default;

    // Places a video surface attached to the shared media player; false when none could be made.
    virtual bool PlaceSurface() = 0;
    virtual void RemoveSurface() = 0;
    virtual bool HasSurface() const = 0;
    // Full window on or off; the surface's own transport controls show only in full window.
    virtual void SetFullWindow(bool enabled) = 0;
};

} // namespace Corvane::ViewModel::Ports
