#include "controller/episode/EpisodeController.h"

#include "common/CommonConstants.h"
#include "common/log/ImprovedLogger.h"
#include "controller/StateModule.h"
#include "controller/downloader/DownloadSticker.h"

namespace Corvane::Controller::Episode {

using namespace Common;

EpisodeController::EpisodeController(std::shared_ptr<Platform::DownloadService> service)
    : downloadService(std::move(service))
{
}

EpisodeController::~EpisodeController() = default;

void EpisodeController::StartController(std::shared_ptr<EpisodeItem> episode)
{
    status = ControllerState::STARTING;
    controllerType = ControllerType::EPISODE;
    controllerId = episode->episodeUID;
    episodeData = episode;
    stateOperator = std::make_unique<StateModule>();
    const auto& controllerStatus = stateOperator->Status();
    controllerStatus->setControllerId(episode->episodeUID);
    controllerStatus->setAdditionalId(episode->podcastUID);
    controllerStatus->setControllerType(ControllerType::EPISODE);
    controllerStatus->setMediaType(episode->mediaType == CommonConstants::PODCAST_MEDIA_TYPE_AUDIO ? MediaType::AUDIO
            : episode->mediaType == CommonConstants::PODCAST_MEDIA_TYPE_VIDEO                  ? MediaType::VIDEO
                                                                                              : MediaType::UNKNOWN);
    stateOperator->SetControllerStatus(ControllerState::STARTING, false);
    stateOperator->SetControllerStatus(ControllerState::STARTED, false);
    status = ControllerState::STARTED;
    OnControllerStarted.raise(this);
}

void EpisodeController::StopController()
{
    Logs::ImprovedLogger::Instance().AddToLog(Logs::ImprovedLogMessage(
        QStringLiteral("[Stopping episode controller] : ") + stateOperator->Status()->ControllerId(), QStringLiteral("")));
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

void EpisodeController::ResetSticker()
{
    downloadSticker = std::make_shared<Downloader::DownloadSticker>(stateOperator->Status(), downloadService);
}

void EpisodeController::WearOutSticker()
{
    if (downloadSticker)
        downloadSticker->WearOutSticker();
}

void EpisodeController::StopReadyDownloadingControllers()
{
    if (downloadSticker && downloadSticker->ReadyToDelete() && !IsPlayingController())
        StopController();
}

} // namespace Corvane::Controller::Episode
