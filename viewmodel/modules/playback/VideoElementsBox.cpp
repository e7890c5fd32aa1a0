/*
 * Moves one video item between three places and keeps the full-window state in step with it.
 * ManageMediaPlayerElements decides which place shows the video, and the add and remove helpers
 * carry that out and give the new value of the place's exists flag. The full-window switches act
 * just on a place whose flag is set, so an area has to be handed over and filled first. Window
 * size changes come back through OnWindowSizeChanged.
 */
#include "viewmodel/modules/playback/VideoElementsBox.h"

#include <vector>

namespace Corvane::ViewModel::Modules::Playback {

// The callback captures this, so the subscription must not outlive the box.
VideoElementsBox::VideoElementsBox(Ports::WindowState& window)
    : window(window), windowSizeChanged(window.SubscribeSizeChanged([this] { OnWindowSizeChanged(); }))
{
}

void VideoElementsBox::deactivate() { windowSizeChanged.reset(); }

void VideoElementsBox::SetFooterVideoGridContainer(Ports::VideoSurfaceHost* videoGridContainer)
{
    // The fresh Place has exists false, so the next placement asks the new area even if the old
    // one held the video. Nothing is removed from the old area here.
    footer = Place{videoGridContainer};
}

void VideoElementsBox::SetLocalVideoGridContainer(Ports::VideoSurfaceHost* videoGridContainer)
{
    local = Place{videoGridContainer};
}

void VideoElementsBox::SetEpisoderVideoGridContainer(Ports::VideoSurfaceHost* videoGridContainer)
{
    episode = Place{videoGridContainer};
}

void VideoElementsBox::ManageMediaPlayerElements(bool isSomethingPlaying, Common::MediaType mediaType,
                                                 bool isFooterVisible, Common::ActivePageName activePageName)
{
    const bool video = isSomethingPlaying && mediaType == Common::MediaType::VIDEO;
    struct Decision {
        MediaPlayerLocation location;
        bool show;
    };
    // On the episode page with a video playing, a visible footer gives FOOTER true and EPISODE
    // false, and a hidden footer swaps them. A page place that is not on screen gets no decision
    // and keeps its state.
    std::vector<Decision> decisions{{MediaPlayerLocation::FOOTER, video && isFooterVisible}};
    if (activePageName == Common::ActivePageName::EPISODE)
        decisions.push_back({MediaPlayerLocation::EPISODE, video && !isFooterVisible});
    else if (activePageName == Common::ActivePageName::SINGLE_LOCAL)
        decisions.push_back({MediaPlayerLocation::SINGLE_LOCAL, video && !isFooterVisible});

    // The one video item leaves its old place before it is given a new one.
    for (const Decision& decision : decisions) {
        if (!decision.show)
            PlaceOf(decision.location).exists = RemoveMediaPlayerElement(decision.location);
    }
    for (const Decision& decision : decisions) {
        if (decision.show)
            PlaceOf(decision.location).exists = AddMediaPlayerElement(decision.location);
    }
}

bool VideoElementsBox::AddMediaPlayerElement(MediaPlayerLocation mediaPlayerLocation)
{
    Place& place = PlaceOf(mediaPlayerLocation);
    if (!place.grid)
        return false;
    // A filled place is not asked again, so repeated calls with the same state leave the surface
    // alone.
    if (place.exists)
        return true;
    return place.grid->PlaceSurface();
}

bool VideoElementsBox::RemoveMediaPlayerElement(MediaPlayerLocation mediaPlayerLocation)
{
    Place& place = PlaceOf(mediaPlayerLocation);
    if (!place.grid || !place.exists)
        return false;
    // A video that ends in full window gives the window back: its own controls go with it.
    if (IsFullWindow(mediaPlayerLocation)) {
        // Cleared first, so a size change raised by the next call finds the place out of full
        // window.
        fullWindowPlace.reset();
        window.SetFullScreen(false);
    }
    place.grid->RemoveSurface();
    // The new value of exists, not a sign of failure.
    return false;
}

void VideoElementsBox::SwitchTheFullWindowForEpisode(bool enabled)
{
    SwitchTheFullWindow(MediaPlayerLocation::EPISODE, enabled);
}

void VideoElementsBox::SwitchTheFullWindowForLocal(bool enabled)
{
    SwitchTheFullWindow(MediaPlayerLocation::SINGLE_LOCAL, enabled);
}

void VideoElementsBox::SwitchTheFullWindowForFooter(bool enabled)
{
    SwitchTheFullWindow(MediaPlayerLocation::FOOTER, enabled);
}

bool VideoElementsBox::IsFullWindow(MediaPlayerLocation location) const
{
    // Both are needed: when the window leaves full screen by itself, fullWindowPlace still names
    // the old place.
    return fullWindowPlace == location && window.IsFullScreen();
}

void VideoElementsBox::SwitchTheFullWindow(MediaPlayerLocation location, bool enabled)
{
    // Only the place that holds the video item can take it to full window.
    const Place& place = PlaceOf(location);
    if (!place.grid || !place.exists)
        return;
    if (IsFullWindow(location) != enabled) {
        // Known before the window answers, so its size change finds the place in full window.
        fullWindowPlace = enabled ? std::optional(location) : std::nullopt;
        window.SetFullScreen(enabled);
    }
    // Runs even if the window's mode already matches, which is how a size change turns the
    // controls off after full screen has ended.
    SetTransportControls(place.grid, enabled);
}

void VideoElementsBox::SetTransportControls(Ports::VideoSurfaceHost* element, bool enabled)
{
    if (element)
        element->SetFullWindow(enabled);
}

void VideoElementsBox::OnWindowSizeChanged()
{
    // While the place is in full window a size change does nothing. Otherwise the call below
    // leaves the window's mode alone, so it cannot set off another size change.
    if (episode.exists && !IsFullWindow(MediaPlayerLocation::EPISODE))
        SwitchTheFullWindowForEpisode(false);
    else if (local.exists && !IsFullWindow(MediaPlayerLocation::SINGLE_LOCAL))
        SwitchTheFullWindowForLocal(false);
}

VideoElementsBox::Place& VideoElementsBox::PlaceOf(MediaPlayerLocation location)
{
    switch (location) {
    case MediaPlayerLocation::EPISODE:
        return episode;
    case MediaPlayerLocation::SINGLE_LOCAL:
        return local;
    case MediaPlayerLocation::FOOTER:
        // Leaves the switch for the return below, which also gives every path a result.
        break;
    }
    return footer;
}

} // namespace Corvane::ViewModel::Modules::Playback
