#pragma once

#include "common/ControllerStates.h"
#include "platform/async/Cancellation.h"
#include "platform/core/Event.h"
#include "platform/net/DownloadTypes.h"
#include "types/Base/BroadcastBaseItem.h"
#include "types/LivingItems/ControllerStatus.h"
#include "types/LivingItems/DownloadingItem.h"
#include "types/Podcast/Episode/BroadcastPodcastEpisodeDownload.h"

#include <QCoroTask>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

namespace Corvane::Platform {
class DownloadOperation;
class DownloadService;
} // namespace Corvane::Platform

namespace Corvane::Controller::Downloader {

// One podcast episode download: names and creates the file in the podcast folder, hands the
// transfer to the background download service, follows its progress, tags a finished audio
// file and gives it its final name, and deletes the file of a cancelled or failed download.
// After a restart a new sticker attaches to the transfer that is still listed.
//
// Threading: made and driven from the UI thread; what the pages observe (texts, progress,
// flags, the downloader state and the six events) is set on the UI thread. Hold it in a
// shared_ptr: the background part keeps it alive until the transfer has ended.
class DownloadSticker : public Types::Base::BroadcastBaseItem, public std::enable_shared_from_this<DownloadSticker> {
public:
    using EpisodeDownloadingError = Platform::Event<DownloadSticker*>;
    using EpisodeDownloadingStarted = Platform::Event<DownloadSticker*>;
    using EpisodeDownloadingCanceled = Platform::Event<DownloadSticker*>;
    using EpisodeDownloadingComplited = Platform::Event<DownloadSticker*>;
    using EpisodeDownloadingClearing = Platform::Event<DownloadSticker*>;
    using Episode = Types::Podcast::Episode::BroadcastPodcastEpisodeDownload;
    using Item = std::shared_ptr<Types::LivingItems::DownloadingItem>;

    // service: the download service to use; none: the app's shared one.
    explicit DownloadSticker(std::shared_ptr<Types::LivingItems::ControllerStatus> status,
                             std::shared_ptr<Platform::DownloadService> service = nullptr);
    ~DownloadSticker() override;

    EpisodeDownloadingError OnEpisodeDownloadingError;
    EpisodeDownloadingStarted OnEpisodeDownloadingStarted;
    EpisodeDownloadingCanceled OnEpisodeDownloadingCanceled;
    EpisodeDownloadingComplited OnEpisodeDownloadingTagging;
    EpisodeDownloadingComplited OnEpisodeDownloadingComplited;
    EpisodeDownloadingClearing OnEpisodeDownloadingClearing;

    // Never fails outward: a failure becomes the ERROR state. The episode is not changed.
    QCoro::Task<> StartDownload(std::shared_ptr<Episode> episodeDownload);
    QCoro::Task<> StickToDownloadOperation(std::shared_ptr<Platform::DownloadOperation> operation,
                                           Item downloadingItem);
    QCoro::Task<> CancelDownloadOperation();
    void WearOutSticker();

    const std::shared_ptr<Types::LivingItems::ControllerStatus>& Status() const { return status; }
    const QString& LinkedControllerId() const { return linkedControllerId; }
    Item HistoryDownloadingItem() const;
    void setHistoryDownloadingItem(Item value);
    QString EpisodeName() const { return episodeName; }
    void setEpisodeName(const QString& value);
    QString EpisodeCover() const { return episodeCover; }
    void setEpisodeCover(const QString& value);
    QString EpisodePubDate() const { return episodePubDate; }
    void setEpisodePubDate(const QString& value);
    int PercentProgress() const { return percentProgress; }
    void setPercentProgress(int value);
    bool IsFinished() const { return isFinished; }
    void setIsFinished(bool value);
    QString StatusText() const { return statusText; }
    void setStatusText(const QString& value);
    bool ReadyToDelete() const { return readyToDelete; }
    void setReadyToDelete(bool value) { readyToDelete = value; }

    static QString GetStatusAsText(Platform::DownloadStatus status);

private:
    QCoro::Task<> HandleDownloading(std::shared_ptr<Platform::DownloadOperation> operation, bool start);
    QCoro::Task<> HandleDownloadAsync(std::shared_ptr<Platform::DownloadOperation> download, bool start);
    void DownloadProgress(const Platform::DownloadProgress& progress);
    QCoro::Task<> NotiffyAboutStateChanged(Common::ShadowDownloaderState newState);
    QCoro::Task<> ChangeStatusText(Platform::DownloadStatus status);
    QCoro::Task<> ChangeStatusText(QString text);
    QCoro::Task<> SetAsFinishedAction();
    QCoro::Task<> DeleteCanceledFile(QString file);
    static void DeleteFileNow(const QString& file);
    // Runs the action on the UI thread and resumes where it was.
    static QCoro::Task<> OnUi(std::function<void()> action);
    std::shared_ptr<Platform::DownloadService> Service();

    std::mutex ctsMutex;
    std::shared_ptr<Platform::CancellationSource> cts;
    std::shared_ptr<Types::LivingItems::ControllerStatus> status;
    std::shared_ptr<Platform::DownloadService> service;
    Item historyDownloadingItem;
    QString destinationFile;
    QString linkedControllerId;
    QString episodeName;
    QString episodeCover;
    QString episodePubDate;
    std::atomic<int> percentProgress{0};
    std::atomic<bool> isFinished{false};
    QString statusText;
    std::atomic<bool> readyToDelete{false};
};

} // namespace Corvane::Controller::Downloader
