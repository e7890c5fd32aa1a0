#include "viewmodel/modules/downloader/DownloaderControllerModule.h"

#include "controller/downloader/HistoryDownloadingOperator.h"
#include "viewmodel/modules/downloader/DownloaderComponent.h"
#include "viewmodel/modules/downloader/EpisodeDownloader.h"

#include "platform/storage/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Corvane::ViewModel::Modules::Downloader {

namespace {

// The history is written only into a file that exists: the first start makes it, empty. A
// folder or anything else in its place is left for the restore to report.
void makeHistoryFile()
{
    const QString folder = Platform::AppFolders::localFolder() + QStringLiteral("/Settings");
    const QString file = folder + QStringLiteral("/EpisodeDownloadingHistory.txt");
    if (QFileInfo::exists(file) || !QDir().mkpath(folder))
        return;
    QFile created(file);
    if (created.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        created.close();
}

} // namespace

DownloaderControllerModule::DownloaderControllerModule(QObject* parent) : QObject(parent) {}

DownloaderControllerModule::~DownloaderControllerModule() = default;

QCoro::Task<> DownloaderControllerModule::ActivateModule(ActivePageModel& activePage, Session::SessionControllerModule&,
                                                         Request::RequestControllerModule& requestController,
                                                         Controller::ControllersOperationModule& controllersController,
                                                         FrameNavigatorViewModel&, NavigationControllerModule&,
                                                         IStatusUpdater* statusUpdater)
{
    // The new history reads the file: what the previous one still had to write goes first.
    if (historyOperator)
        historyOperator->WaitForHistoryWrites();
    makeHistoryFile();
    historyOperator = std::make_shared<Corvane::Controller::Downloader::HistoryDownloadingOperator>();
    downloaderComponent = std::make_shared<DownloaderComponent>(activePage, controllersController, statusUpdater,
                                                                historyOperator);
    episodeDownloader = std::make_unique<Downloader::EpisodeDownloader>(
        statusUpdater, requestController, controllersController, historyOperator, downloaderComponent);
    co_await episodeDownloader->GetAllActualDownloadings();
}

} // namespace Corvane::ViewModel::Modules::Downloader
