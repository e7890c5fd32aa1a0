#pragma once

#include "common/RequestKinds.h"
#include "platform/async/AsyncGate.h"
#include "platform/core/EventSubscription.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"
#include "viewmodel/modules/ModuleDeclarations.h"

#include <QCoroTask>

#include <array>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Corvane::Platform {
class DownloadOperation;
}

namespace Corvane::Controller::Downloader {
class DownloadSticker;
class HistoryDownloadingOperator;
} // namespace Corvane::Controller::Downloader

namespace Corvane::ViewModel {
class IStatusUpdater;
}

namespace Corvane::ViewModel::Modules::Downloader {

// Switches podcast episode downloads, one switch at a time in the whole process: starts one on
// the episode's controller (the one that plays it, when there is one), cancels one, and
// re-attaches the background downloads of an earlier run. It follows each download's sticker,
// hands its states to the status updater, and at the download's end (completed, cancelled,
// failed) removes its history entry and lets its controller go unless it plays.
//
// A download that a live sticker follows already is never attached a second time: a second
// restore only follows that sticker. What a restore deletes lies inside the podcasts folder;
// anything else is left and logged.
//
// Threading: UI thread; the stickers raise their events there. Hold the component in a
// shared_ptr (a switch keeps it alive while it runs); its destruction drops its handlers.
class DownloaderComponent : public std::enable_shared_from_this<DownloaderComponent> {
public:
    using Episode = std::shared_ptr<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>;

    // statusUpdater: none drops the states.
    DownloaderComponent(ActivePageModel& activePage, Controller::ControllersOperationModule& controllersModule,
                        IStatusUpdater* statusUpdater,
                        std::shared_ptr<Corvane::Controller::Downloader::HistoryDownloadingOperator> historyOperator);
    ~DownloaderComponent();
    DownloaderComponent(const DownloaderComponent&) = delete;
    DownloaderComponent& operator=(const DownloaderComponent&) = delete;

    // DOWNLOAD and CANCEL use the episode, STICK the operation; PAUSE and others do nothing.
    // A failure reaches the caller.
    QCoro::Task<> SwitchTheDownloading(Common::DownloadCommand downloadCommand, Episode episodeDownload,
                                       std::shared_ptr<Platform::DownloadOperation> downloadOperation);

private:
    using Sticker = Corvane::Controller::Downloader::DownloadSticker;

    QCoro::Task<> Download(Episode episodeDownload);
    QCoro::Task<> Cancel(Episode episodeDownload);
    QCoro::Task<> Stick(std::shared_ptr<Platform::DownloadOperation> download);
    // The episode's controller for downloading, marked, with a new sticker that is followed;
    // none without a controller.
    std::shared_ptr<Sticker> NewStickerFor(const Episode& episodeDownload);
    // The sticker of a listed episode controller that follows this download, if any.
    std::shared_ptr<Sticker> LiveStickerOf(const QString& downloadGuid) const;
    // Deletes a discarded download's file when it lies inside the podcasts folder; a missing
    // file is fine, one elsewhere is left and logged. Other failures throw.
    static void DeleteResultFile(const QString& file);

    void AddEventHandlers(Sticker& downloadSticker);
    void RemoveEventHandlers(Sticker& downloadSticker);
    bool IsFollowed(const Sticker& downloadSticker) const;
    // The end of a download: history entry removed, handlers off, controller stopped unless it
    // plays.
    void StopControllerInCaseOfStickerIsReady(Sticker* downloadSticker);
    void UpdateStatus(Sticker* downloadSticker);

    void DownloadSticker_OnEpisodeDownloadingError(Sticker* downloadSticker);
    void DownloadSticker_OnEpisodeDownloadingStarted(Sticker* downloadSticker);
    void DownloadSticker_OnEpisodeDownloadingCanceled(Sticker* downloadSticker);
    void DownloadSticker_OnEpisodeDownloadingTagging(Sticker* downloadSticker);
    void DownloadSticker_OnEpisodeDownloadingComplited(Sticker* downloadSticker);
    void DownloadSticker_OnEpisodeDownloadingClearing(Sticker* downloadSticker);

    static Platform::AsyncGate semaphoreSlimObject;
    mutable std::mutex lockObject;
    ActivePageModel& activePage;
    Controller::ControllersOperationModule& controllersModule;
    IStatusUpdater* const statusUpdater;
    const std::shared_ptr<Corvane::Controller::Downloader::HistoryDownloadingOperator> historyOperator;
    // The six handlers of each sticker followed; guarded by lockObject.
    std::unordered_map<const Sticker*, std::array<Platform::EventSubscription, 6>> handlers;
};

} // namespace Corvane::ViewModel::Modules::Downloader
