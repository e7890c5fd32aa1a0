#pragma once

#include "common/ControllerStates.h"
#include "types/LivingItems/ControllerStatus.h"

#include <memory>
#include <mutex>

namespace Corvane::Controller {

// Keeps one controller's status: sets each of its four parts (state and display text) as one
// locked step and publishes it through the status hub.
//
// Threading: setters from any thread. Publishing happens inside the lock, so status handlers
// run under it on the caller's thread; the lock is re-entrant for a handler that sets again.
class StateModule {
public:
    StateModule();

    const std::shared_ptr<Types::LivingItems::ControllerStatus>& Status() const { return controllerStatus; }

    void SetControllerStatus(Common::ControllerState status, bool send);
    void SetPlayerStatus(Common::ShadowPlayerState status, bool send);
    void SetRecorderStatus(Common::ShadowRecorderState status, bool send);
    // Recording failed or was refused: the recorder part shows STOPPED with the text
    // RecorderErrorText(), so it is told apart from a recorder that was stopped or is idle.
    void SetRecorderError(bool send);
    void SetDownloaderStatus(Common::ShadowDownloaderState status, int progress, bool send);
    void SendStatus(Common::UpdateType updateType);

    // The display text of each state; null for states that keep the previous text.
    static QString ControllerStateText(Common::ControllerState status);
    static QString PlayerStateText(Common::ShadowPlayerState status);
    static QString RecorderStateText(Common::ShadowRecorderState status);
    static QString DownloaderStateText(Common::ShadowDownloaderState status);
    // "RECORDER_ERROR".
    static QString RecorderErrorText();

private:
    std::recursive_mutex lockObject;
    std::shared_ptr<Types::LivingItems::ControllerStatus> controllerStatus;
};

} // namespace Corvane::Controller
