#pragma once

#include "common/ItemKinds.h"
#include "common/PageKinds.h"
#include "platform/core/EventSubscription.h"
#include "viewmodel/ports/VideoSurfaceHost.h"
#include "viewmodel/ports/WindowState.h"

#include <optional>

namespace Corvane::ViewModel::Modules::Playback {

// Where the shared player's video shows: in the footer's video area while the footer is shown,
// else in the video area of the episode page or the single local file page on screen; nowhere
// while audio plays or nothing does. The player has one video item, so a place's area takes it
// from wherever it was: every removal of a call is done before any placement.
//
// Full window is the window's full-screen mode together with the area's full-window state, in
// which alone its own transport controls show. Leaving full window (the window's size changes)
// turns the controls of the episode's area, else the local file's, off again.
//
// Threading: UI thread only. The areas and the window must outlive the box, or be handed over
// anew (a null area is a place without area).
class VideoElementsBox {
public:
    enum class MediaPlayerLocation { FOOTER = 0, EPISODE = 1, SINGLE_LOCAL = 2 };

    // Subscribes to the window's size changes until deactivate().
    explicit VideoElementsBox(Ports::WindowState& window);
    VideoElementsBox(const VideoElementsBox&) = delete;
    VideoElementsBox& operator=(const VideoElementsBox&) = delete;

    // Each stores the place's area and forgets what was placed there.
    void SetFooterVideoGridContainer(Ports::VideoSurfaceHost* videoGridContainer);
    void SetLocalVideoGridContainer(Ports::VideoSurfaceHost* videoGridContainer);
    void SetEpisoderVideoGridContainer(Ports::VideoSurfaceHost* videoGridContainer);

    // The footer's place always, the page's place on the episode and single local file pages.
    void ManageMediaPlayerElements(bool isSomethingPlaying, Common::MediaType mediaType, bool isFooterVisible,
                                   Common::ActivePageName activePageName);

    void SwitchTheFullWindowForEpisode(bool enabled);
    void SwitchTheFullWindowForLocal(bool enabled);
    void SwitchTheFullWindowForFooter(bool enabled);

    bool IsFooterMediaPlayerElementExist() const { return footer.exists; }
    bool IsEpisodeMediaPlayerElementExist() const { return episode.exists; }
    bool IsLocalMediaPlayerElementExist() const { return local.exists; }
    // The place's area shows the video in full window.
    bool IsFullWindow(MediaPlayerLocation location) const;

    // Ends the window subscription; the areas keep what they show.
    void deactivate();

private:
    struct Place {
        Ports::VideoSurfaceHost* grid = nullptr;
        // The video item is in place there.
        bool exists = false;
    };

    Place& PlaceOf(MediaPlayerLocation location);
    bool AddMediaPlayerElement(MediaPlayerLocation mediaPlayerLocation);
    bool RemoveMediaPlayerElement(MediaPlayerLocation mediaPlayerLocation);
    void SwitchTheFullWindow(MediaPlayerLocation location, bool enabled);
    void SetTransportControls(Ports::VideoSurfaceHost* element, bool enabled);
    void OnWindowSizeChanged();

    Ports::WindowState& window;
    Platform::EventSubscription windowSizeChanged;
    Place footer;
    Place episode;
    Place local;
    // The place put in full window; the window's mode says whether it still is.
    std::optional<MediaPlayerLocation> fullWindowPlace;
};

} // namespace Corvane::ViewModel::Modules::Playback
