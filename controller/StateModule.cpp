/*
 * Keeps one controller's combined status: controller, player, recorder and downloader, each as an
 * index with a matching text. The setters change one part under the lock and, when asked, send the
 * whole status. Sending raises the revision and hands the shared status object to
 * ControllerStatusUpdater, whose subscribers run before the setter returns. Silent changes stay in
 * the object and travel with the next send.
 */
#include "controller/StateModule.h"

#include "controller/ControllerStatusUpdater.h"

namespace Corvane::Controller {

using namespace Common;

// Fills the status directly and sends nothing, so creating a controller notifies nobody and
// doesn't raise the revision.
StateModule::StateModule() : controllerStatus(std::make_shared<Types::LivingItems::ControllerStatus>())
{
    auto& status = *controllerStatus;
    status.setControllerStateIndex(ControllerState::STOPPED);
    status.setControllerStateText(ControllerStateText(ControllerState::STOPPED));
    status.setPlayerStateIndex(ShadowPlayerState::STOPPED);
    status.setPlayerStateText(PlayerStateText(ShadowPlayerState::STOPPED));
    status.setRecorderStateIndex(ShadowRecorderState::STOPPED);
    status.setRecorderStateText(RecorderStateText(ShadowRecorderState::STOPPED));
    status.setDownloaderStateIndex(ShadowDownloaderState::INACTIVE);
    status.setDownloaderStateText(DownloaderStateText(ShadowDownloaderState::INACTIVE));
    status.setDownloaderStateProgress(0);
}

QString StateModule::ControllerStateText(ControllerState status)
{
    switch (status) {
    case ControllerState::STOPPED: return QStringLiteral("CONTROLLER_STOPPED");
    case ControllerState::STARTING: return QStringLiteral("CONTROLLER_STARTING");
    case ControllerState::STARTED: return QStringLiteral("CONTROLLER_STARTED");
    case ControllerState::STOPPING: return QStringLiteral("CONTROLLER_STOPPING");
    case ControllerState::ERROR: return QStringLiteral("CONTROLLER_ERROR");
    case ControllerState::MANUAL: return QStringLiteral("CONTROLLER_MANUAL");
    // These states have no text of their own. They leave the switch for the null string below,
    // which tells SetControllerStatus to keep the previous text.
    case ControllerState::NONE:
    case ControllerState::TERMINATED: break;
    }
    return {};
}

QString StateModule::PlayerStateText(ShadowPlayerState status)
{
    switch (status) {
    case ShadowPlayerState::STOPPED: return QStringLiteral("PLAYER_STOPPED");
    case ShadowPlayerState::CONNECTING: return QStringLiteral("PLAYER_CONNECTING");
    case ShadowPlayerState::BUFFERING: return QStringLiteral("PLAYER_BUFFERING");
    case ShadowPlayerState::PLAYING: return QStringLiteral("PLAYER_PLAYING");
    case ShadowPlayerState::PAUSED: return QStringLiteral("PLAYER_PAUSED");
    }
    return {};
}

QString StateModule::RecorderStateText(ShadowRecorderState status)
{
    switch (status) {
    case ShadowRecorderState::STOPPED: return QStringLiteral("RECORDER_STOPPED");
    case ShadowRecorderState::CONNECTING: return QStringLiteral("RECORDER_CONNECTING");
    case ShadowRecorderState::IDLINGRECORDING: return QStringLiteral("RECORDER_IDLINGRECORDING");
    case ShadowRecorderState::RECORDANDCUT_WAIT: return QStringLiteral("RECORDER_RECORDANDCUT_WAIT");
    case ShadowRecorderState::CONTINUERECORDING_WAIT: return QStringLiteral("RECORDER_CONTINUERECORDING_WAIT");
    case ShadowRecorderState::RECORDANDCUT: return QStringLiteral("RECORDER_RECORDANDCUT");
    case ShadowRecorderState::CONTINUERECORDING: return QStringLiteral("RECORDER_CONTINUERECORDING");
    // Tagging has no text: after RECORDANDCUT the index moves to TAGGING while the text stays
    // RECORDER_RECORDANDCUT.
    case ShadowRecorderState::TAGGING: break;
    }
    return {};
}

QString StateModule::DownloaderStateText(ShadowDownloaderState status)
{
    switch (status) {
    case ShadowDownloaderState::INACTIVE: return QStringLiteral("DOWNLOADER_INACTIVE");
    case ShadowDownloaderState::DOWNLOADING: return QStringLiteral("DOWNLOADER_DOWNLOADING");
    case ShadowDownloaderState::PAUSED: return QStringLiteral("DOWNLOADER_PAUSED");
    // The index says canceled but the text says stopped; code that compares texts must look for
    // DOWNLOADER_STOPPED.
    case ShadowDownloaderState::CANCELED: return QStringLiteral("DOWNLOADER_STOPPED");
    case ShadowDownloaderState::FINISHED: return QStringLiteral("DOWNLOADER_FINISHED");
    case ShadowDownloaderState::ERROR: return QStringLiteral("DOWNLOADER_ERROR");
    case ShadowDownloaderState::TAGGING: break;
    }
    return {};
}

// The index always changes, the text only when the state has one. Both change under one lock, so a
// send from another thread can't fall between them.
void StateModule::SetControllerStatus(ControllerState status, bool send)
{
    std::lock_guard lock(lockObject);
    controllerStatus->setControllerStateIndex(status);
    // The test is for null, not for empty: the text functions return a null string for a state
    // without a text.
    if (const QString text = ControllerStateText(status); !text.isNull())
        controllerStatus->setControllerStateText(text);
    // With send false the change waits for a later send. ItemController::StopWithoutStream makes
    // four silent changes and one sent one, and the revision rises by 1, not by 5.
    if (send)
        SendStatus(UpdateType::CONTROLLER);
}

void StateModule::SetPlayerStatus(ShadowPlayerState status, bool send)
{
    std::lock_guard lock(lockObject);
    controllerStatus->setPlayerStateIndex(status);
    if (const QString text = PlayerStateText(status); !text.isNull())
        controllerStatus->setPlayerStateText(text);
    if (send)
        SendStatus(UpdateType::PLAYER);
}

void StateModule::SetRecorderStatus(ShadowRecorderState status, bool send)
{
    std::lock_guard lock(lockObject);
    controllerStatus->setRecorderStateIndex(status);
    if (const QString text = RecorderStateText(status); !text.isNull())
        controllerStatus->setRecorderStateText(text);
    if (send)
        SendStatus(UpdateType::RECORDER);
}

// A recorder error shows in the text alone, since the index is plain STOPPED. The next
// SetRecorderStatus with STOPPED puts RECORDER_STOPPED back, so a caller that wants the error to
// stay visible must not follow up with it.
void StateModule::SetRecorderError(bool send)
{
    std::lock_guard lock(lockObject);
    controllerStatus->setRecorderStateIndex(ShadowRecorderState::STOPPED);
    controllerStatus->setRecorderStateText(RecorderErrorText());
    if (send)
        SendStatus(UpdateType::RECORDER);
}

QString StateModule::RecorderErrorText() { return QStringLiteral("RECORDER_ERROR"); }

void StateModule::SetDownloaderStatus(ShadowDownloaderState status, int progress, bool send)
{
    std::lock_guard lock(lockObject);
    controllerStatus->setDownloaderStateIndex(status);
    // Progress is stored on each call, also for states where it means little, so the caller must
    // pass the value to be shown; StopWithoutStream passes 0 with INACTIVE.
    controllerStatus->setDownloaderStateProgress(progress);
    if (const QString text = DownloaderStateText(status); !text.isNull())
        controllerStatus->setDownloaderStateText(text);
    if (send)
        SendStatus(UpdateType::DOWNLOADER);
}

// The setters call this with the lock already held, so the mutex must allow the same thread to
// lock it again. Handlers also run inside the lock: one that waits for another thread which needs
// this module would block both.
void StateModule::SendStatus(UpdateType updateType)
{
    // Handlers copy the status while this lock holds it still.
    std::lock_guard lock(lockObject);
    // Raised before the event, so handlers see the new number and can tell a later status from an
    // earlier one. The read and the write are two steps, which the lock keeps together.
    controllerStatus->setControllerRevision(controllerStatus->ControllerRevision() + 1);
    ControllerStatusUpdater::Instance().UpdateControllerStatus(controllerStatus, updateType);
}

} // namespace Corvane::Controller
