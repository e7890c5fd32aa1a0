#pragma once

#include "common/ControllerStates.h"
#include "controller/ItemController.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"

#include <memory>

namespace Corvane::Platform {
class DownloadService;
}

namespace Corvane::Controller::Downloader {
class DownloadSticker;
}

namespace Corvane::Controller::Episode {

// The controller of one podcast episode: carries its identity and status for playback, and
// owns the download sticker of its download.
//
// Threading: started, stopped and given stickers from the UI thread.
class EpisodeController : public ItemController {
public:
    using EpisodeItem = Types::Podcast::Episode::BroadcastPodcastEpisodeDownload;

    // service: where its stickers download; none: the app's shared service.
    explicit EpisodeController(std::shared_ptr<Platform::DownloadService> service = nullptr);
    ~EpisodeController() override;

    void StartController(std::shared_ptr<EpisodeItem> episode);
    void StopController() override;
    // A new sticker over the current status; an earlier one is dropped, not cancelled.
    void ResetSticker();
    void WearOutSticker();
    void StopReadyDownloadingControllers();

    const std::shared_ptr<EpisodeItem>& EpisodeData() const { return episodeData; }
    const std::shared_ptr<Downloader::DownloadSticker>& Sticker() const { return downloadSticker; }
    Common::ControllerState Status() const { return status; }

private:
    std::shared_ptr<EpisodeItem> episodeData;
    std::shared_ptr<Downloader::DownloadSticker> downloadSticker;
    std::shared_ptr<Platform::DownloadService> downloadService;
    Common::ControllerState status = Common::ControllerState::NONE;
};

} // namespace Corvane::Controller::Episode
