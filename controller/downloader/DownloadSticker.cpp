/*
 * Drives one episode download from the file name to the finished, tagged file and reports it
 * through properties, events and the controller's status. StartDownload prepares the file and the
 * transfer, StickToDownloadOperation joins a transfer that already exists, and both pass through
 * HandleDownloading to HandleDownloadAsync, which runs in the background and decides what becomes
 * of the file. The markers in the file name tell that method whether to tag the result as MP3 or
 * just rename it to MP4. The cancellation source, guarded by ctsMutex, links
 * CancelDownloadOperation to the running transfer. State and text changes made along the way are
 * awaited on the UI thread, which keeps them in order.
 */
#include "controller/downloader/DownloadSticker.h"

#include "common/CommonConstants.h"
#include "common/NameCleaner.h"
#include "common/files/FolderWorker.h"
#include "common/log/ImprovedLogger.h"
#include "common/tags/ID3Helper.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOnUi.h"
#include "platform/net/DownloadOperation.h"
#include "platform/net/DownloadService.h"
#include "platform/storage/Files.h"

#include <QFileInfo>

#include <stdexcept>

namespace Corvane::Controller::Downloader {

using Common::CommonConstants;
using Common::ShadowDownloaderState;
using Platform::DownloadStatus;
using Platform::Files;

namespace {

void stickerLog(const QString& line, const QString& full = QString())
{
    Common::Logs::ImprovedLogger::Instance().AddToLog(Common::Logs::ImprovedLogMessage(line, full));
}

QString stickerCleanName(const QString& text)
{
    const QString cleaned = Common::NameCleaner().GetNameWithoutWrongSymbols(text.isNull() ? QStringLiteral("") : text,
                                                                             QStringLiteral("_"));
    return cleaned.isNull() ? QStringLiteral("") : cleaned;
}

// Turns a missing folder into an exception, so callers can use the result unchecked. In
// StartDownload this ends in the ERROR state; in HandleDownloadAsync it comes after the transfer,
// so the downloaded file is kept.
QString podcastFolder()
{
    const QString folder = Common::FolderWorker().GetFolderForPodcastDownloading(QStringLiteral("podcast"),
                                                                                 QStringLiteral("individual"));
    if (folder.isNull())
        throw std::runtime_error("the podcast folder is not available");
    return folder;
}

} // namespace

// The controller id is read through this->status because the parameter of the same name has
// already been moved from. Members are initialised in the order of their declaration, so status
// has to be declared before linkedControllerId.
DownloadSticker::DownloadSticker(std::shared_ptr<Types::LivingItems::ControllerStatus> status,
                                 std::shared_ptr<Platform::DownloadService> service)
    : status(std::move(status)), service(std::move(service)),
      linkedControllerId(this->status ? this->status->ControllerId() : QString()), episodeName(QStringLiteral("")),
      episodeCover(QStringLiteral("")), episodePubDate(QStringLiteral("")), statusText(QStringLiteral(""))
{
}

DownloadSticker::~DownloadSticker() = default;

// A service passed to the constructor wins; otherwise the shared one is fetched at first use and
// kept.
std::shared_ptr<Platform::DownloadService> DownloadSticker::Service()
{
    if (!service)
        service = Platform::DownloadService::shared();
    return service;
}

DownloadSticker::Item DownloadSticker::HistoryDownloadingItem() const { return historyDownloadingItem; }

// Like the setters below, assigns first and raises afterwards, so a handler reads the new value.
// The event is raised even when the value is unchanged.
void DownloadSticker::setHistoryDownloadingItem(Item value)
{
    historyDownloadingItem = std::move(value);
    PropertyChanged.raise(QStringLiteral("HistoryDownloadingItem"));
}

void DownloadSticker::setEpisodeName(const QString& value)
{
    episodeName = value;
    PropertyChanged.raise(QStringLiteral("EpisodeName"));
}

void DownloadSticker::setEpisodeCover(const QString& value)
{
    episodeCover = value;
    PropertyChanged.raise(QStringLiteral("EpisodeCover"));
}

void DownloadSticker::setEpisodePubDate(const QString& value)
{
    episodePubDate = value;
    PropertyChanged.raise(QStringLiteral("EpisodePubDate"));
}

void DownloadSticker::setPercentProgress(int value)
{
    percentProgress = value;
    PropertyChanged.raise(QStringLiteral("PercentProgress"));
}

void DownloadSticker::setIsFinished(bool value)
{
    isFinished = value;
    PropertyChanged.raise(QStringLiteral("IsFinished"));
}

void DownloadSticker::setStatusText(const QString& value)
{
    statusText = value;
    PropertyChanged.raise(QStringLiteral("StatusText"));
}

// The four paused statuses share one text, so the reason for a pause is not shown.
QString DownloadSticker::GetStatusAsText(DownloadStatus status)
{
    switch (status) {
    case DownloadStatus::Idle: return QStringLiteral("Connecting");
    case DownloadStatus::Running: return QStringLiteral("Downloading");
    case DownloadStatus::PausedByApplication:
    case DownloadStatus::PausedCostedNetwork:
    case DownloadStatus::PausedNoNetwork:
    case DownloadStatus::PausedSystemPolicy: return QStringLiteral("Paused");
    case DownloadStatus::Completed: return QStringLiteral("Completed");
    case DownloadStatus::Canceled: return QStringLiteral("Canceled");
    case DownloadStatus::Error: return QStringLiteral("Error");
    default: return QStringLiteral("Unknown");
    }
}

// Finishes only when the action has run, unlike the plain runOnUi in DownloadProgress. Callers
// rely on this to keep their steps in order and to keep what the action captured alive.
QCoro::Task<> DownloadSticker::OnUi(std::function<void()> action) { co_await Platform::runOnUiAsync(action); }

QCoro::Task<> DownloadSticker::StartDownload(std::shared_ptr<Episode> episodeDownload)
{
    // Keeps the sticker alive across the awaits. It must already be owned by a shared_ptr, or
    // shared_from_this throws.
    auto self = shared_from_this();
    co_await ChangeStatusText(QStringLiteral("Downloading"));
    stickerLog(QStringLiteral("StartDownload : START"));
    QString failure;
    try {
        // Thrown inside the try block so that a null episode takes the same way to the ERROR state
        // as any other failure.
        if (!episodeDownload)
            throw std::invalid_argument("no episode");
        {
            // The source is made before the file and the transfer, so a cancel request during the
            // preparation already has something to act on; HandleDownloadAsync later takes its
            // token from it.
            std::lock_guard lock(ctsMutex);
            cts = std::make_shared<Platform::CancellationSource>();
        }
        // The marker stays with this download: the caller's episode keeps its media type.
        const QString marker = episodeDownload->mediaType == CommonConstants::PODCAST_MEDIA_TYPE_AUDIO
            ? QString(CommonConstants::MP3_DOWNLOADING_BASE64)
            : QString(CommonConstants::MP4_DOWNLOADING_BASE64);
        QString coreName = stickerCleanName(episodeDownload->podcastName) + QStringLiteral(" - ")
            + stickerCleanName(episodeDownload->episodeName);
        if (coreName.endsWith(u' '))
            coreName.chop(1);
        // Cut like a song's name, on a character boundary, so that with a number, the markers
        // and the extension it still fits a file name's 255 bytes.
        if (coreName.toUtf8().size() > Common::NameCleaner::MaxUtf8Bytes)
            coreName = stickerCleanName(coreName);
        const QString folder = podcastFolder();

        QStringList displayNames;
        for (const QString& name : Files::listFiles(folder))
            displayNames.append(Files::displayName(name));
        // Names are compared without the marker, but the marker is part of the created name. If
        // the folder lists "A - B" and "A - B_2", n stops at 3 and the file becomes "A - B_3" plus
        // the marker.
        QString fileName = coreName + marker;
        if (displayNames.contains(coreName)) {
            int n = 2;
            while (displayNames.contains(coreName + u'_' + QString::number(n)))
                ++n;
            fileName = coreName + u'_' + QString::number(n) + marker;
        }

        // Creating the file would empty the one a running download of this episode writes.
        const QString target = folder + u'/' + fileName;
        for (const auto& running : Service()->GetCurrentDownloads()) {
            if (running->ResultFile() == target)
                throw std::runtime_error(
                    ("the episode is already downloading as " + running->GuidText()).toStdString());
        }
        destinationFile = Files::createFile(folder, fileName, Files::Collision::ReplaceExisting);
        std::shared_ptr<Platform::DownloadOperation> operation;
        try {
            operation = Service()->CreateDownload(QUrl(episodeDownload->url), destinationFile);
        } catch (...) {
            // Refused: the empty file made for it goes too.
            DeleteFileNow(destinationFile);
            // DeleteFileNow swallows its own errors, so what travels on to the outer handler is
            // still the exception of CreateDownload.
            throw;
        }
        operation->setPriority(Platform::DownloadPriority::Default);

        auto item = std::make_shared<Types::LivingItems::DownloadingItem>();
        item->DownloadGuid = operation->GuidText();
        item->EpisodeUid = episodeDownload->episodeUID;
        item->EpisodeUrl = episodeDownload->url;
        item->EpisodeOriginName = episodeDownload->episodeName;
        item->PodcastOriginName = episodeDownload->podcastName;
        item->EpisodeMediaType = marker;
        item->EpisodeDownloadingName = fileName;
        item->EpisodeCover = episodeDownload->logo;
        item->EpisodePubDate = episodeDownload->displayPubDate;
        // Must be set before HandleDownloading, because the tagging step takes the title, artist
        // and cover from this item.
        setHistoryDownloadingItem(item);
        setEpisodeName(item->EpisodeOriginName);
        setEpisodeCover(item->EpisodeCover);
        setEpisodePubDate(item->EpisodePubDate);
        // Returns once the background work has been launched, not when the episode has arrived.
        co_await HandleDownloading(operation, true);
        co_return;
    } catch (...) {
        failure = Platform::exceptionText(std::current_exception());
    }
    stickerLog(QStringLiteral("StartDownload : EXCEPTION ") + failure, failure);
    status->setDownloaderStateIndex(ShadowDownloaderState::ERROR);
    OnEpisodeDownloadingError.raise(this);
}

// Announces DOWNLOADING and waits for it before launching the work, so a quick transfer cannot
// report TAGGING or FINISHED first. The start flag is true for a new transfer and false for
// joining an existing one.
QCoro::Task<> DownloadSticker::HandleDownloading(std::shared_ptr<Platform::DownloadOperation> operation, bool start)
{
    stickerLog(QStringLiteral("StickToDownloadOperation : START"));
    co_await NotiffyAboutStateChanged(ShadowDownloaderState::DOWNLOADING);
    auto self = shared_from_this();
    Platform::fireAndForget([self, operation, start] { return self->HandleDownloadAsync(operation, start); },
                            QStringLiteral("HandleDownloadAsync"));
}

QCoro::Task<> DownloadSticker::HandleDownloadAsync(std::shared_ptr<Platform::DownloadOperation> download, bool start)
{
    auto self = shared_from_this();
    std::shared_ptr<Platform::CancellationSource> source;
    {
        std::lock_guard lock(ctsMutex);
        // Works on a copy, so a later reset or replacement of cts does not disturb this run.
        source = cts;
    }
    const Platform::CancellationToken token = source ? source->get_token() : Platform::CancellationToken();
    // The callback holds the sticker only weakly: storing it in the operation does not prolong the
    // sticker's life, and a report that comes too late is dropped.
    std::weak_ptr<DownloadSticker> weak = self;
    Platform::DownloadProgressCallback progress = [weak](const Platform::DownloadProgress& report) {
        if (auto sticker = weak.lock())
            sticker->DownloadProgress(report);
    };

    // Where the content lies at each step, for the clean-up of a failure.
    QString current = download->ResultFile();
    bool canceled = false;
    // The whole content has arrived: a later failure must not lose it.
    bool transferred = false;
    // Null stands for "no failure" in the checks below, so exceptionText has to return a text that
    // is not null. The handlers only record the outcome, because C++ allows no co_await inside a
    // catch block.
    QString failure;
    try {
        if (start)
            co_await download->StartAsync(token, progress);
        else
            co_await download->AttachAsync(token, progress);
        transferred = true;
        QString resultName = QFileInfo(current).fileName();
        // An MP3 named "A - B" plus its marker first gets ".mp3" appended, is then copied with
        // tags under a name with the tagging prefix, and ends as "A - B.mp3" once both marks are
        // removed.
        if (resultName.contains(CommonConstants::MP3_DOWNLOADING_BASE64)) {
            co_await NotiffyAboutStateChanged(ShadowDownloaderState::TAGGING);
            co_await ChangeStatusText(QStringLiteral("Tegging"));
            resultName += QStringLiteral(".mp3");
            current = Files::rename(current, resultName, Files::Collision::GenerateUniqueName);
            // The rename may have chosen another name to avoid a collision, so the name is read
            // back from the returned path.
            resultName = QFileInfo(current).fileName();

            Common::TagsHelper::ID3Items items;
            items.Title = historyDownloadingItem ? historyDownloadingItem->EpisodeOriginName : QString();
            items.Artist = historyDownloadingItem ? historyDownloadingItem->PodcastOriginName : QString();
            items.Album = QStringLiteral("");
            items.FileTakenFromResource = items.Artist;
            items.CoverURL = historyDownloadingItem ? historyDownloadingItem->EpisodeCover : QString();

            const QString folder = podcastFolder();
            const QString tagged = Files::createFile(folder, QString(CommonConstants::ID3_TAGGING) + resultName,
                                                     Files::Collision::OpenIfExists);
            const bool taggedWell = co_await Common::TagsHelper::ID3Helper().WriteTags(current, tagged, items);
            QString finalName = resultName;
            finalName.remove(CommonConstants::ID3_TAGGING);
            finalName.remove(CommonConstants::MP3_DOWNLOADING_BASE64);
            if (taggedWell) {
                Files::deletePermanently(current);
                // Set before the rename: the untagged file is gone by now, and if the rename
                // throws, the log below must name the file that still exists.
                current = tagged;
                current = Files::rename(tagged, finalName, Files::Collision::GenerateUniqueName);
            } else {
                // The episode arrived whole: keep it, untagged, rather than lose it.
                stickerLog(QStringLiteral("HandleDownloadAsync : tagging failed, the file is kept without tags"),
                           current);
                Files::deletePermanently(tagged);
                current = Files::rename(current, finalName, Files::Collision::GenerateUniqueName);
            }
        } else if (resultName.contains(CommonConstants::MP4_DOWNLOADING_BASE64)) {
            // No tags are written for this kind; the marker simply gives way to the extension. A
            // name with neither marker is left as it is.
            resultName.replace(CommonConstants::MP4_DOWNLOADING_BASE64, QStringLiteral(".mp4"));
            current = Files::rename(current, resultName, Files::Collision::GenerateUniqueName);
        }
        // IsFinished and the text are set before FINISHED is announced, so handlers of the
        // completion event find both up to date.
        co_await SetAsFinishedAction();
        co_await ChangeStatusText(download->Progress().Status);
        co_await NotiffyAboutStateChanged(ShadowDownloaderState::FINISHED);
    } catch (const Platform::OperationCanceled&) {
        canceled = true;
    } catch (...) {
        failure = Platform::exceptionText(std::current_exception());
    }
    // The service closed with the app: the transfer stays registered and goes on at the next
    // start, so neither its file nor its history entry may go.
    if (!transferred && !failure.isNull()
        && download->Progress().Status == Platform::DownloadStatus::PausedByApplication) {
        stickerLog(QStringLiteral("HandleDownloadAsync : paused until the next start"), current);
        // This way out leaves IsFinished and the controller's state untouched and only drops the
        // source, after which a cancel finds nothing to stop.
        std::lock_guard lock(ctsMutex);
        cts.reset();
        co_return;
    }
    // A cancelled transfer loses its file and ends as CANCELED. A failure before the content was
    // complete loses it too and ends as ERROR, while a failure afterwards, for instance in the
    // rename, ends as ERROR but keeps the file.
    if (canceled || !failure.isNull()) {
        if (!failure.isNull())
            stickerLog(QStringLiteral("HandleDownloadAsync : Error"), failure);
        co_await ChangeStatusText(download->Progress().Status);
        if (transferred && !canceled)
            stickerLog(QStringLiteral("HandleDownloadAsync : the downloaded file is kept under its temporary name"),
                       current);
        else
            co_await DeleteCanceledFile(current);
        co_await NotiffyAboutStateChanged(canceled ? ShadowDownloaderState::CANCELED : ShadowDownloaderState::ERROR);
    }
    // Repeats the call of the success path; after a cancel or a failed transfer it is the first
    // one.
    co_await SetAsFinishedAction();
    // Locked only after the last await: a coroutine can resume on another thread, and a mutex must
    // be released by the thread that locked it.
    std::lock_guard lock(ctsMutex);
    cts.reset();
}

// Does nothing while the total is 0, which would otherwise be a division by zero. The percentage
// is cut to a whole number: 3,000,000 of 8,000,000 bytes give 37. The update is queued without
// waiting, so the sticker may be gone when it runs; hence the weak pointer.
void DownloadSticker::DownloadProgress(const Platform::DownloadProgress& progress)
{
    if (progress.TotalBytesToReceive == 0)
        return;
    const int percent = int(progress.BytesReceived * 100 / progress.TotalBytesToReceive);
    std::weak_ptr<DownloadSticker> weak = weak_from_this();
    Platform::runOnUi([weak, percent] {
        if (auto sticker = weak.lock())
            sticker->setPercentProgress(percent);
    });
}

QCoro::Task<> DownloadSticker::NotiffyAboutStateChanged(ShadowDownloaderState newState)
{
    // The action captures a bare this; self in the coroutine frame keeps it valid until the
    // awaited action has run.
    auto self = shared_from_this();
    std::function<void()> action = [this, newState] {
        try {
            // PAUSED is ignored altogether: the controller's status keeps its previous state and
            // no event is raised.
            if (newState == ShadowDownloaderState::PAUSED)
                return;
            // Set before the event, so handlers that look at the status see the new state.
            status->setDownloaderStateIndex(newState);
            switch (newState) {
            case ShadowDownloaderState::INACTIVE: OnEpisodeDownloadingClearing.raise(this); break;
            case ShadowDownloaderState::DOWNLOADING: OnEpisodeDownloadingStarted.raise(this); break;
            case ShadowDownloaderState::CANCELED: OnEpisodeDownloadingCanceled.raise(this); break;
            case ShadowDownloaderState::FINISHED: OnEpisodeDownloadingComplited.raise(this); break;
            case ShadowDownloaderState::ERROR: OnEpisodeDownloadingError.raise(this); break;
            case ShadowDownloaderState::TAGGING: OnEpisodeDownloadingTagging.raise(this); break;
            default: break;
            }
        } catch (...) {
            // An exception from an event handler stops here. Passed on, it could make
            // HandleDownloadAsync treat a finished episode as failed.
            const QString text = Platform::exceptionText(std::current_exception());
            stickerLog(QStringLiteral("HandleDownloadAsync : Error"), text);
        }
    };
    co_await OnUi(action);
}

QCoro::Task<> DownloadSticker::ChangeStatusText(DownloadStatus status)
{
    co_await ChangeStatusText(GetStatusAsText(status));
}

QCoro::Task<> DownloadSticker::ChangeStatusText(QString text)
{
    auto self = shared_from_this();
    std::function<void()> action = [this, text] {
        try {
            setStatusText(text);
        } catch (...) {
            stickerLog(QStringLiteral("ChangeStatusText : Error"), Platform::exceptionText(std::current_exception()));
        }
    };
    co_await OnUi(action);
}

QCoro::Task<> DownloadSticker::SetAsFinishedAction()
{
    auto self = shared_from_this();
    std::function<void()> action = [this] { setIsFinished(true); };
    co_await OnUi(action);
}

// The action captures only the path and no this, so the sticker need not be held here.
QCoro::Task<> DownloadSticker::DeleteCanceledFile(QString file)
{
    std::function<void()> action = [file] { DeleteFileNow(file); };
    co_await OnUi(action);
}

// A null path means that there is nothing to delete. Errors are logged and not passed on, so a
// file that cannot be removed does not keep HandleDownloadAsync from announcing CANCELED or ERROR.
void DownloadSticker::DeleteFileNow(const QString& file)
{
    if (file.isNull())
        return;
    try {
        Files::deletePermanently(file);
    } catch (...) {
        stickerLog(QStringLiteral("DeleteCanceledFile : Error"), Platform::exceptionText(std::current_exception()));
    }
}

QCoro::Task<> DownloadSticker::StickToDownloadOperation(std::shared_ptr<Platform::DownloadOperation> operation,
                                                        Item downloadingItem)
{
    auto self = shared_from_this();
    // Read once, so that the text shown and the branch taken below agree even if the transfer
    // moves on meanwhile.
    const DownloadStatus current = operation->Progress().Status;
    co_await ChangeStatusText(current);
    // Without a history entry a bare item carrying just the transfer's id takes its place, so the
    // code below can read its fields.
    if (!downloadingItem) {
        downloadingItem = std::make_shared<Types::LivingItems::DownloadingItem>();
        downloadingItem->DownloadGuid = operation->GuidText();
    }
    setHistoryDownloadingItem(downloadingItem);
    setEpisodeName(downloadingItem->EpisodeOriginName);
    setEpisodeCover(downloadingItem->EpisodeCover);
    setEpisodePubDate(downloadingItem->EpisodePubDate);
    switch (current) {
    case DownloadStatus::Running:
    case DownloadStatus::PausedByApplication:
    case DownloadStatus::PausedCostedNetwork:
    case DownloadStatus::PausedNoNetwork:
    case DownloadStatus::PausedSystemPolicy:
    // One that completed before anyone watched it is still to be tagged and named.
    case DownloadStatus::Completed:
        stickerLog(QStringLiteral("StickToDownloadOperation : START"));
        {
            std::lock_guard lock(ctsMutex);
            // StartDownload did not run for this transfer, so the source that makes it cancellable
            // is created here.
            cts = std::make_shared<Platform::CancellationSource>();
        }
        co_await HandleDownloading(operation, false);
        stickerLog(QStringLiteral("StickToDownloadOperation : END"));
        break;
    // The remaining statuses launch no work; the sticker is just marked finished, and the
    // controller's state stays as it was.
    default: setIsFinished(true); break;
    }
}

// Only asks for the stop. Deleting the file and announcing CANCELED is left to
// HandleDownloadAsync, once the transfer reports the cancellation.
QCoro::Task<> DownloadSticker::CancelDownloadOperation()
{
    setReadyToDelete(true);
    std::shared_ptr<Platform::CancellationSource> source;
    {
        std::lock_guard lock(ctsMutex);
        // The shared copy stays valid if the transfer ends meanwhile and resets cts. The stop is
        // requested outside the lock, so code that it sets running can take ctsMutex itself.
        source = cts;
    }
    if (!source)
        stickerLog(QStringLiteral("CancelDownloadOperation : Error"), QStringLiteral("no transfer to cancel"));
    else
        source->request_stop();
    co_return;
}

// Marks the sticker for removal once the controller's downloader state is CANCELED, FINISHED or
// ERROR. During DOWNLOADING or TAGGING it changes nothing, and a sticker already marked is not
// marked again.
void DownloadSticker::WearOutSticker()
{
    if (readyToDelete || !status)
        return;
    const ShadowDownloaderState state = status->DownloaderStateIndex();
    if (state == ShadowDownloaderState::CANCELED || state == ShadowDownloaderState::FINISHED
        || state == ShadowDownloaderState::ERROR)
        setReadyToDelete(true);
}

} // namespace Corvane::Controller::Downloader
