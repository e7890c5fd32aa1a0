#pragma once

#include "platform/media/MediaControls.h"

namespace Corvane::ViewModel {

// What the media-controls worker needs of the player: the status the controls are to show, and
// where a press of a media button goes. The player component implements it. UI thread only.
class SmtcPlaybackTarget {
public:
    virtual ~SmtcPlaybackTarget() = default;

    // The player's status now (Playing while an item plays, Paused or Stopped otherwise).
    virtual Platform::MediaControls::PlaybackStatus CurrentSmtcStatus() const = 0;
    // One press of a button of the desktop's media controls; which button does what is the
    // player's business.
    virtual void OnSmtcButtonPressed(Platform::MediaControls::Button button) = 0;
};

} // namespace Corvane::ViewModel
