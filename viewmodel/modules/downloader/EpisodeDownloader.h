#pragma once

#include "platform/core/Event.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"
#include "viewmodel/modules/ModuleDeclarations.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace Corvane::Controller::Downloader {
class HistoryDownloadingOperator;
}

namespace Corvane::ViewModel {
class IStatusUpdater;
}

namespace Corvane::ViewModel::Modules::Downloader {

class DownloaderComponent;

// The front of episode downloads for the pages and commands: start by episode uid (its
// download data comes from the server), cancel by uid, and once at start-up the restore of
// the downloads the background service still holds. Every switch goes to the downloader
// component. UI thread only.
class EpisodeDownloader {
public:
    using Episode = std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>;

    // The status updater and the controllers module are the component's business.
    EpisodeDownloader(IStatusUpdater* statusUpdater, Request::RequestControllerModule& requestController,
                      Controller::ControllersOperationModule& controllersModule,
                      std::shared_ptr<Corvane::Controller::Downloader::HistoryDownloadingOperator> historyOperator,
                      std::shared_ptr<DownloaderComponent> downloaderComponent);

    // Nothing raises it.
    Platform::Event<QString> PropertyChanged;

    // Reads the history, then re-attaches each download the service lists, in its order; an
    // empty list empties the history. Never fails: a failure is logged, one line per download
    // that could not be re-attached, the others go on.
    QCoro::Task<> GetAllActualDownloadings();
    QCoro::Task<> StartDownloadEpisode(QString episodeUid);
    QCoro::Task<> StartDownloadEpisode(Episode episodeDownload);
    // Asks the server nothing.
    QCoro::Task<> CancelDownloadEpisode(QString episodeUid);
    // None when the answer holds no episode download.
    QCoro::Task<Episode> GetEpisodeForDownload(QString episodeUid);

private:
    Request::RequestControllerModule& requestController;
    const std::shared_ptr<Corvane::Controller::Downloader::HistoryDownloadingOperator> historyOperator;
    const std::shared_ptr<DownloaderComponent> downloaderComponent;
};

} // namespace Corvane::ViewModel::Modules::Downloader
