#pragma once

#include "viewmodel/modules/ModuleDeclarations.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

namespace Corvane::Controller::Downloader {
class HistoryDownloadingOperator;
}

namespace Corvane::ViewModel {
class IStatusUpdater;
}

namespace Corvane::ViewModel::Modules::Downloader {

class DownloaderComponent;
class EpisodeDownloader;

// The episode downloads: the download history, the downloader component and the episode
// downloader, made anew by each activation, which then restores the downloads the background
// service holds. The constructor subscribes to nothing, starts no timer and sends nothing.
// UI thread only.
class DownloaderControllerModule : public QObject {
    Q_OBJECT

public:
    explicit DownloaderControllerModule(QObject* parent = nullptr);
    ~DownloaderControllerModule() override;

    // Never fails for the restore: its failures are logged. statusUpdater: where the download
    // states go; none drops them.
    QCoro::Task<> ActivateModule(ActivePageModel& activePage, Session::SessionControllerModule& sessionController,
                                 Request::RequestControllerModule& requestController,
                                 Controller::ControllersOperationModule& controllersController,
                                 FrameNavigatorViewModel& frameNavigator,
                                 NavigationControllerModule& navigationController,
                                 IStatusUpdater* statusUpdater = nullptr);

    // None before the first activation.
    Downloader::EpisodeDownloader* EpisodeDownloader() const { return episodeDownloader.get(); }

private:
    std::shared_ptr<Corvane::Controller::Downloader::HistoryDownloadingOperator> historyOperator;
    std::shared_ptr<DownloaderComponent> downloaderComponent;
    std::unique_ptr<Downloader::EpisodeDownloader> episodeDownloader;
};

} // namespace Corvane::ViewModel::Modules::Downloader
