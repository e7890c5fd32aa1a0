/*
 * Sets up the status of one episode, announces the start, and manages the sticker that carries out
 * its download. StartController has to come first: it creates the status object that ResetSticker
 * shares with the sticker. When the sticker is ready to delete, StopReadyDownloadingControllers
 * ends the controller unless the episode is playing.
 */
#include "controller/episode/EpisodeController.h"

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
    // A fresh status object per start; a sticker made before a restart keeps the one it was given.
    stateOperator = std::make_unique<StateModule>();
    const auto& controllerStatus = stateOperator->Status();
    controllerStatus->setControllerId(episode->episodeUID);
    controllerStatus->setAdditionalId(episode->podcastUID);
    controllerStatus->setControllerType(ControllerType::EPISODE);
    controllerStatus->setMediaType(MediaTypeOfText(episode->mediaType));
    stateOperator->SetControllerStatus(ControllerState::STARTING, false);
    stateOperator->SetControllerStatus(ControllerState::STARTED, false);
    status = ControllerState::STARTED;
    // Raised last, so listeners find the identity filled in and the state at STARTED.
    OnControllerStarted.raise(this);
}

void EpisodeController::StopController()
{
    StopWithoutStream(QStringLiteral("[Stopping episode controller] : "), status);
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
