#pragma once

namespace Corvane::Platform {
class MediaPlayer;
}

namespace Corvane::Views {

// The position slider against the player: a drag pauses, seeks at every value it passes and
// resumes at its end only when the player was playing when it began; a tap seeks without
// pausing. Values the position updates set are no drag and never seek. UI thread only.
class PositionSliderDrag {
public:
    // pressed: the slider's thumb is held (true) or let go (false).
    void Pressed(Platform::MediaPlayer* player, bool pressed);
    // A value the user moved the thumb to, in seconds.
    void Moved(Platform::MediaPlayer* player, double seconds) const;
    void Tapped(Platform::MediaPlayer* player, double seconds) const;
    bool IsManipulationStarted() const { return isManipulationStarted; }

private:
    static void Seek(Platform::MediaPlayer* player, double seconds);

    bool isManipulationStarted = false;
    bool resumeAfterDrag = false;
};

} // namespace Corvane::Views
