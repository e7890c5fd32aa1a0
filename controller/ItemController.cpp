/*
 * Holds what controllers have in common: an owned state module, default operations that do
 * nothing, and a complete stop for controllers without a stream.
 */
#include "controller/ItemController.h"

#include "common/CommonConstants.h"
#include "common/log/ImprovedLogger.h"
#include "controller/StateModule.h"

namespace Corvane::Controller {

ItemController::ItemController() : stateOperator(std::make_unique<StateModule>()) {}

// Defined here because the header only forward-declares StateModule, and unique_ptr needs the full
// type to delete it.
ItemController::~ItemController() = default;

void ItemController::StopController() {}

QCoro::Task<> ItemController::StopControllerAsync() { co_return; }

QCoro::Task<> ItemController::SetControllerToZeroState(QString, QString) { co_return; }

void ItemController::StopWithoutStream(const QString& logText, Common::ControllerState& status)
{
    using namespace Common;
    Logs::ImprovedLogger::Instance().AddToLog(
        Logs::ImprovedLogMessage(logText + stateOperator->Status()->ControllerId(), QStringLiteral("")));
    // The caller's own state variable follows the module's: STOPPING during the steps, STOPPED
    // before the events, so handlers find the final value.
    status = ControllerState::STOPPING;
    // The first four changes are silent and the last one sends, so subscribers get one status with
    // all parts already at their end.
    stateOperator->SetControllerStatus(ControllerState::STOPPING, false);
    stateOperator->SetPlayerStatus(ShadowPlayerState::STOPPED, false);
    stateOperator->SetRecorderStatus(ShadowRecorderState::STOPPED, false);
    stateOperator->SetDownloaderStatus(ShadowDownloaderState::INACTIVE, 0, false);
    stateOperator->SetControllerStatus(ControllerState::STOPPED, true);
    isPlayingController = false;
    isRecordingController = false;
    isDownloadingController = false;
    status = ControllerState::STOPPED;
    OnControllerStopped.raise(this);
    // Raised last, after which no member is touched here, since a handler may take it as leave to
    // drop the controller.
    OnControllerReadyToRemove.raise(this);
}

// Any text but the two constants, an empty one included, gives UNKNOWN.
Common::MediaType ItemController::MediaTypeOfText(const QString& mediaType)
{
    if (mediaType == Common::CommonConstants::PODCAST_MEDIA_TYPE_AUDIO)
        return Common::MediaType::AUDIO;
    if (mediaType == Common::CommonConstants::PODCAST_MEDIA_TYPE_VIDEO)
        return Common::MediaType::VIDEO;
    return Common::MediaType::UNKNOWN;
}

} // namespace Corvane::Controller
