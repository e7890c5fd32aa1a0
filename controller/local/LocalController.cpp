#include "controller/local/LocalController.h"

#include "common/CommonConstants.h"
#include "common/log/ImprovedLogger.h"
#include "controller/StateModule.h"

namespace Corvane::Controller::Local {

using namespace Common;

LocalController::LocalController() = default;

LocalController::~LocalController() = default;

void LocalController::StartController(std::shared_ptr<LocalFileItem> data)
{
    status = ControllerState::STARTING;
    controllerType = ControllerType::LOCAL;
    const QString fileUid = data->file ? data->file->fileUID : QString();
    const QString mediaType = data->file ? data->file->mediaType : QString();
    controllerId = fileUid;
    localFileData = data;
    stateOperator = std::make_unique<StateModule>();
    const auto& controllerStatus = stateOperator->Status();
    controllerStatus->setControllerId(fileUid);
    controllerStatus->setControllerType(ControllerType::LOCAL);
    controllerStatus->setMediaType(mediaType == CommonConstants::PODCAST_MEDIA_TYPE_AUDIO ? MediaType::AUDIO
            : mediaType == CommonConstants::PODCAST_MEDIA_TYPE_VIDEO                  ? MediaType::VIDEO
                                                                                     : MediaType::UNKNOWN);
    stateOperator->SetControllerStatus(ControllerState::STARTING, false);
    stateOperator->SetControllerStatus(ControllerState::STARTED, true);
    status = ControllerState::STARTED;
    OnControllerStarted.raise(this);
}

void LocalController::StopController()
{
    Logs::ImprovedLogger::Instance().AddToLog(Logs::ImprovedLogMessage(
        QStringLiteral("[Stopping local controller] : ") + stateOperator->Status()->ControllerId(), QStringLiteral("")));
    status = ControllerState::STOPPING;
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
    OnControllerReadyToRemove.raise(this);
}

} // namespace Corvane::Controller::Local
