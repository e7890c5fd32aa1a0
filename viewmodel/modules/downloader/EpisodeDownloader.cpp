/*
 * Turns episode uids and listed background downloads into commands for the downloader component,
 * which does the switching. A start by uid first fetches the episode record through the request
 * module, a cancel builds a record around the uid, and the restore hands over the service's
 * operations. Starts and cancels let exceptions through to whoever awaits them; the restore logs
 * its own.
 */
#include "viewmodel/modules/downloader/EpisodeDownloader.h"

#include "common/log/ImprovedLogger.h"
#include "controller/downloader/HistoryDownloadingOperator.h"
#include "platform/async/ExceptionText.h"
#include "platform/net/DownloadService.h"
#include "viewmodel/modules/downloader/DownloaderComponent.h"
#include "viewmodel/modules/request/RequestControllerModule.h"

namespace Corvane::ViewModel::Modules::Downloader {

using Common::DownloadCommand;

namespace {

// Call it inside a catch block: elsewhere current_exception() is null and the log line loses its
// cause.
void restoreFailed()
{
    Common::Logs::ImprovedLogger::Instance().AddToLog(Common::Logs::ImprovedLogMessage(
        QStringLiteral("GetAllActualDownloadings: EXCEPTION : ") + Platform::exceptionText(std::current_exception()),
        QStringLiteral("")));
}

} // namespace

EpisodeDownloader::EpisodeDownloader(
    IStatusUpdater*, Request::RequestControllerModule& requestController, Controller::ControllersOperationModule&,
    std::shared_ptr<Corvane::Controller::Downloader::HistoryDownloadingOperator> historyOperator,
    std::shared_ptr<DownloaderComponent> downloaderComponent)
    : requestController(requestController), historyOperator(std::move(historyOperator)),
      downloaderComponent(std::move(downloaderComponent))
{
}

QCoro::Task<> EpisodeDownloader::GetAllActualDownloadings()
{
    try {
        // The history comes first: its list is consulted below, and if reading it throws, no
        // download is re-attached.
        co_await historyOperator->GetAllActualHistoryDownloading();
        const auto downloads = Platform::DownloadService::shared()->GetCurrentDownloads();
        if (downloads.isEmpty()) {
            if (!historyOperator->HistoryDownloadingList().isEmpty())
                historyOperator->ClearDownloadingHistoryList();
            co_return;
        }
        for (const auto& download : downloads) {
            // One download that cannot be re-attached keeps none of the others from it.
            try {
                // Awaited one by one: with three downloads, the second begins once the first has
                // finished or thrown, and the third still gets its turn.
                co_await downloaderComponent->SwitchTheDownloading(DownloadCommand::STICK, nullptr, download);
            } catch (...) {
                restoreFailed();
            }
        }
    } catch (...) {
        restoreFailed();
    }
}

QCoro::Task<> EpisodeDownloader::StartDownloadEpisode(QString episodeUid)
{
    const Episode episode = co_await GetEpisodeForDownload(std::move(episodeUid));
    // An answer without an episode ends the start quietly, with neither a switch nor an exception.
    if (episode)
        co_await downloaderComponent->SwitchTheDownloading(DownloadCommand::DOWNLOAD, episode, nullptr);
}

QCoro::Task<> EpisodeDownloader::StartDownloadEpisode(Episode episodeDownload)
{
    co_await downloaderComponent->SwitchTheDownloading(DownloadCommand::DOWNLOAD, std::move(episodeDownload), nullptr);
}

QCoro::Task<> EpisodeDownloader::CancelDownloadEpisode(QString episodeUid)
{
    auto record = std::make_shared<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>();
    // The uid is the one field set here; the rest keep their defaults.
    record->episodeUID = std::move(episodeUid);
    co_await downloaderComponent->SwitchTheDownloading(DownloadCommand::CANCEL, record, nullptr);
}

QCoro::Task<EpisodeDownloader::Episode> EpisodeDownloader::GetEpisodeForDownload(QString episodeUid)
{
    const auto answer = co_await requestController.SendItemRequest(
        std::move(episodeUid), QStringLiteral("episode_download"), QStringLiteral("episode"),
        QStringLiteral("subpodcast"), -1);
    // The cast gives null for an item of another type, so the caller cannot tell that from a
    // missing answer.
    co_return answer
        ? std::dynamic_pointer_cast<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>(answer->BroadcastItem)
        : nullptr;
}

} // namespace Corvane::ViewModel::Modules::Downloader
