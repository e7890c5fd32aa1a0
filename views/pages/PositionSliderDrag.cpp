/*
 * Turns slider input into pause, seek and resume calls on the player. Pressed begins and ends a
 * drag and remembers whether to resume, Moved seeks only during one, and Tapped seeks at any time.
 */
#include "views/pages/PositionSliderDrag.h"

#include "platform/media/MediaPlayer.h"

#include <chrono>
#include <cmath>

namespace Corvane::Views {

using Platform::MediaPlayer;

void PositionSliderDrag::Pressed(MediaPlayer* player, bool pressed)
{
    if (pressed == isManipulationStarted)
        return;
    isManipulationStarted = pressed;
    if (!player)
        return;
    if (pressed) {
        const auto state = player->state();
        resumeAfterDrag = state == MediaPlayer::State::Playing || state == MediaPlayer::State::Buffering
            || state == MediaPlayer::State::Opening;
        player->pause();
        return;
    }
    // A paused episode stays paused after the drag.
    if (resumeAfterDrag)
        player->play();
    resumeAfterDrag = false;
}

void PositionSliderDrag::Moved(MediaPlayer* player, double seconds) const
{
    if (isManipulationStarted)
        Seek(player, seconds);
}

void PositionSliderDrag::Tapped(MediaPlayer* player, double seconds) const { Seek(player, seconds); }

void PositionSliderDrag::Seek(MediaPlayer* player, double seconds)
{
    // Tested before the cast, because converting NaN or infinity to an integer is undefined. A
    // value of 12.3456 seconds is cut to 12345 ms.
    if (!player || !std::isfinite(seconds) || seconds < 0)
        return;
    player->setPosition(std::chrono::milliseconds(static_cast<qint64>(seconds * 1000.0)));
}

} // namespace Corvane::Views
