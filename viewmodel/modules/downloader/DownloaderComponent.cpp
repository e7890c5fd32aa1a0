/*
 * Runs the download, cancel and attach commands for podcast episodes and follows each download
 * through its sticker's events. A command enters through SwitchTheDownloading, which lets one run
 * at a time; it finds or makes the episode's controller, and the sticker of that controller does
 * the transfer. The events then update the status display, and the ones that end a download lead
 * to one common clean-up: history entry, subscriptions, downloading flag and, unless the episode
 * plays, the controller itself. The map of subscriptions also serves as the record of which
 * stickers are still followed.
 */
#include "viewmodel/modules/downloader/DownloaderComponent.h"

#include "common/files/FolderWorker.h"
#include "common/log/ImprovedLogger.h"
#include "controller/downloader/DownloadSticker.h"
#include "controller/downloader/HistoryDownloadingOperator.h"
#include "controller/episode/EpisodeController.h"
#include "platform/net/DownloadOperation.h"
#include "platform/storage/Files.h"
#include "viewmodel/ActivePageModel.h"
#include "viewmodel/IStatusUpdater.h"
#include "viewmodel/modules/controller/ControllersOperationModule.h"

#include <QDir>
#include <QFileInfo>

namespace Corvane::ViewModel::Modules::Downloader {

using Common::ControllerType;
using Common::DownloadCommand;
using Common::ShadowDownloaderState;
using Corvane::Controller::Episode::EpisodeController;
using Platform::DownloadStatus;

// Static, so the commands of all instances queue at the same gate.
Platform::AsyncGate DownloaderComponent::semaphoreSlimObject;

namespace {

void componentLog(const QString& line, const QString& full)
{
    Common::Logs::ImprovedLogger::Instance().AddToLog(Common::Logs::ImprovedLogMessage(line, full));
}

// The platform statuses under which the sticker follows the download on.
bool isFollowedOn(DownloadStatus status)
{
    // Completed counts as followed on, since the sticker still has work to do after the transfer.
    // A status not listed, such as a cancelled or failed one, gives false, which lets Stick
    // discard the download.
    switch (status) {
    case DownloadStatus::Running:
    case DownloadStatus::PausedByApplication:
    case DownloadStatus::PausedCostedNetwork:
    case DownloadStatus::PausedNoNetwork:
    case DownloadStatus::PausedRecoverableWebErrorStatus:
    case DownloadStatus::PausedSystemPolicy:
    case DownloadStatus::Completed: return true;
    default: return false;
    }
}

bool hasEnded(ShadowDownloaderState state)
{
    return state == ShadowDownloaderState::CANCELED || state == ShadowDownloaderState::FINISHED
        || state == ShadowDownloaderState::ERROR;
}

} // namespace

// The page model, the controllers module and the status updater are not owned and have to outlive
// the component; the updater may be null.
DownloaderComponent::DownloaderComponent(
    ActivePageModel& activePage, Controller::ControllersOperationModule& controllersModule,
    IStatusUpdater* statusUpdater,
    std::shared_ptr<Corvane::Controller::Downloader::HistoryDownloadingOperator> historyOperator)
    : activePage(activePage), controllersModule(controllersModule), statusUpdater(statusUpdater),
      historyOperator(std::move(historyOperator))
{
}

DownloaderComponent::~DownloaderComponent()
{
    // The handlers capture a bare this, so the subscriptions are dropped before the members go.
    std::lock_guard lock(lockObject);
    handlers.clear();
}

QCoro::Task<> DownloaderComponent::SwitchTheDownloading(DownloadCommand downloadCommand, Episode episodeDownload,
                                                        std::shared_ptr<Platform::DownloadOperation> downloadOperation)
{
    // Keeps the component alive while the command is suspended, even if its last outside owner
    // lets go. It requires that a shared_ptr owns the component.
    const auto self = shared_from_this();
    // Held until the command's coroutine ends, awaits included, so a second command cannot slip in
    // between a look-up and the change based on it.
    const auto slot = co_await semaphoreSlimObject.lock();
    switch (downloadCommand) {
    case DownloadCommand::DOWNLOAD: co_await Download(std::move(episodeDownload)); break;
    case DownloadCommand::CANCEL: co_await Cancel(std::move(episodeDownload)); break;
    case DownloadCommand::STICK: co_await Stick(std::move(downloadOperation)); break;
    default: break;
    }
}

QCoro::Task<> DownloaderComponent::Download(Episode episodeDownload)
{
    const auto sticker = NewStickerFor(episodeDownload);
    if (!sticker)
        co_return;
    // The handlers are subscribed by now, so an event raised during the start is seen. An end
    // handled in that time has dropped them, and IsFollowed then keeps the dead download out of
    // the history.
    co_await sticker->StartDownload(std::move(episodeDownload));
    // A download refused at its start has ended already and has nothing to keep.
    if (IsFollowed(*sticker))
        historyOperator->AddReadyDownloadHistoryList(sticker->HistoryDownloadingItem());
}

QCoro::Task<> DownloaderComponent::Cancel(Episode episodeDownload)
{
    // A null episode is looked up with a null id. A controller of another kind fails the cast and
    // is left alone, as if none were found.
    const auto controller = std::dynamic_pointer_cast<EpisodeController>(
        controllersModule.GetControllerByControllerId(episodeDownload ? episodeDownload->episodeUID : QString()));
    if (!controller)
        co_return;
    if (controller->IsDownloadingController()) {
        // The flag goes first, so whoever looks at the controller during the await no longer
        // counts it as downloading.
        controller->setIsDownloadingController(false);
        if (const auto sticker = controller->Sticker())
            co_await sticker->CancelDownloadOperation();
    }
    // Asked after the await, because playback may have begun or ended meanwhile. An episode that
    // plays keeps its controller and loses only its download.
    if (!controller->IsPlayingController())
        co_await controller->StopControllerAsync();
}

QCoro::Task<> DownloaderComponent::Stick(std::shared_ptr<Platform::DownloadOperation> download)
{
    // STICK needs a non-null operation; it is read at once.
    const QString guid = download->GuidText();
    // The history entry supplies the episode's id and media type, so an operation without one is
    // not attached.
    const auto entry = historyOperator->GetItemByDownloadingGuid(guid);
    if (!entry)
        co_return;
    // Attached already (a later activation): a second attach would fail and take the file the
    // transfer still writes with it. The live sticker is followed instead.
    if (const auto live = LiveStickerOf(guid)) {
        // Only a sticker without subscriptions gets them; one already followed stays as it is.
        if (!IsFollowed(*live))
            AddEventHandlers(*live);
        co_return;
    }
    // Only the id and the media type are filled in; the other fields keep their defaults.
    auto record = std::make_shared<Types::Podcast::Episode::BroadcastPodcastEpisodeDownload>();
    record->episodeUID = entry->EpisodeUid;
    record->mediaType = entry->EpisodeMediaType;
    const auto sticker = NewStickerFor(record);
    if (!sticker)
        co_return;
    // Read before the attach: a download that the sticker follows on may finish (renamed and
    // tagged) before the attach returns, and must not be taken for a discarded one.
    const DownloadStatus before = download->Progress().Status;
    co_await sticker->StickToDownloadOperation(download, entry);
    // Both tests must fail for the discard below. Example: an operation that was already cancelled
    // and whose sticker is finished goes on to the deletion, while one that was Running and
    // finished during the attach returns here with its file kept.
    if (isFollowedOn(before) || !sticker->IsFinished())
        co_return;
    // Ended while the app did not run: the entry and its partial or untagged file go.
    const QString file = download->ResultFile();
    // The path was read beforehand, and the controller is released before the file is deleted. If
    // an event has already done this clean-up, repeating it does no harm to the subscriptions, as
    // a missing entry is skipped.
    StopControllerInCaseOfStickerIsReady(sticker.get());
    DeleteResultFile(file);
}

std::shared_ptr<DownloaderComponent::Sticker> DownloaderComponent::NewStickerFor(const Episode& episodeDownload)
{
    // False asks for a controller for downloading, not for playing.
    const auto controller = controllersModule.GetEpisodeControllerForUsing(episodeDownload, false);
    if (!controller)
        return nullptr;
    controller->setIsDownloadingController(true);
    // The reset comes before the sticker is read, so the handlers land on the new sticker and not
    // on one left from an earlier download.
    controller->ResetSticker();
    const auto sticker = controller->Sticker();
    AddEventHandlers(*sticker);
    return sticker;
}

std::shared_ptr<DownloaderComponent::Sticker> DownloaderComponent::LiveStickerOf(const QString& downloadGuid) const
{
    for (const auto& controller : controllersModule.ControllersList()) {
        const auto episode = std::dynamic_pointer_cast<EpisodeController>(controller);
        const auto sticker = episode ? episode->Sticker() : nullptr;
        const auto item = sticker ? sticker->HistoryDownloadingItem() : nullptr;
        // The sticker's own finished flag and its reported state must both deny an end. One that
        // is CANCELED but not flagged finished is therefore passed over, and Stick attaches anew.
        if (item && item->DownloadGuid == downloadGuid && !sticker->IsFinished()
            && !hasEnded(sticker->Status()->DownloaderStateIndex()))
            return sticker;
    }
    return nullptr;
}

void DownloaderComponent::DeleteResultFile(const QString& file)
{
    const QFileInfo info(file);
    // QFileInfo::exists follows links, so a dangling link reports false; the second test keeps it
    // from passing as a missing file, and it is logged below.
    if (!info.exists() && !info.isSymLink())
        return;
    const QString folder = QDir(Common::FolderWorker().GetFolderForPodcastDownloading(QStringLiteral("podcast"),
                                                                                      QStringLiteral("individual")))
                               .canonicalPath();
    // The parent folder is resolved, not the file, so ".." and linked folders cannot disguise the
    // place. With the folder /d/pod, /d/pod/a.mp3 gives /d/pod and matches; /d/pod/sub/a.mp3 gives
    // /d/pod/sub and is left.
    const QString resolved = QFileInfo(info.absolutePath()).canonicalFilePath();
    // canonicalPath is empty for a folder that does not exist, and an empty path must not count as
    // a match.
    if (folder.isEmpty() || info.isSymLink() || resolved != folder) {
        componentLog(QStringLiteral("Stick : a file outside the podcasts folder is left : ") + file, file);
        return;
    }
    Platform::Files::deletePermanently(info.absoluteFilePath());
}

void DownloaderComponent::AddEventHandlers(Sticker& downloadSticker)
{
    std::lock_guard lock(lockObject);
    // Keyed by the sticker's address: adding the same sticker again replaces its six subscriptions
    // instead of doubling them. The entry has to go before the sticker does, or a new sticker at
    // that address would seem followed.
    auto& six = handlers[&downloadSticker];
    six[0] = downloadSticker.OnEpisodeDownloadingError.subscribe(
        [this](Sticker* sticker) { DownloadSticker_OnEpisodeDownloadingError(sticker); });
    six[1] = downloadSticker.OnEpisodeDownloadingStarted.subscribe(
        [this](Sticker* sticker) { DownloadSticker_OnEpisodeDownloadingStarted(sticker); });
    six[2] = downloadSticker.OnEpisodeDownloadingCanceled.subscribe(
        [this](Sticker* sticker) { DownloadSticker_OnEpisodeDownloadingCanceled(sticker); });
    six[3] = downloadSticker.OnEpisodeDownloadingTagging.subscribe(
        [this](Sticker* sticker) { DownloadSticker_OnEpisodeDownloadingTagging(sticker); });
    six[4] = downloadSticker.OnEpisodeDownloadingComplited.subscribe(
        [this](Sticker* sticker) { DownloadSticker_OnEpisodeDownloadingComplited(sticker); });
    six[5] = downloadSticker.OnEpisodeDownloadingClearing.subscribe(
        [this](Sticker* sticker) { DownloadSticker_OnEpisodeDownloadingClearing(sticker); });
}

void DownloaderComponent::RemoveEventHandlers(Sticker& downloadSticker)
{
    // Declared outside the locked block, so the subscriptions are destroyed only after lockObject
    // is released.
    std::array<Platform::EventSubscription, 6> dropped;
    {
        std::lock_guard lock(lockObject);
        const auto found = handlers.find(&downloadSticker);
        if (found == handlers.end())
            return;
        dropped = std::move(found->second);
        handlers.erase(found);
    }
}

// True from AddEventHandlers until RemoveEventHandlers, so false for a sticker once subscribed
// means that its end was handled.
bool DownloaderComponent::IsFollowed(const Sticker& downloadSticker) const
{
    std::lock_guard lock(lockObject);
    return handlers.find(&downloadSticker) != handlers.end();
}

void DownloaderComponent::StopControllerInCaseOfStickerIsReady(Sticker* downloadSticker)
{
    // The snapshot holds shared pointers, so the controller stays alive through its own stop even
    // when that takes it off the module's list.
    for (const auto& controller : controllersModule.ControllersList()) {
        const auto episode = std::dynamic_pointer_cast<EpisodeController>(controller);
        // The controller that carries this sticker: a second download of the episode has its own.
        if (!episode || episode->Type() != ControllerType::EPISODE || episode->Sticker().get() != downloadSticker)
            continue;
        if (const auto item = downloadSticker->HistoryDownloadingItem())
            historyOperator->RemoveFromDownloadHistoryList(item->DownloadGuid);
        // Unsubscribed before the stop, so that sticker events raised by the stop do not start
        // this clean-up again.
        RemoveEventHandlers(*downloadSticker);
        episode->setIsDownloadingController(false);
        // A playing episode keeps its controller, now without the downloading flag.
        if (!episode->IsPlayingController())
            episode->StopController();
        return;
    }
}

void DownloaderComponent::UpdateStatus(Sticker* downloadSticker)
{
    if (statusUpdater)
        statusUpdater->Update(downloadSticker->Status(), Common::UpdateType::DOWNLOADER);
}

void DownloaderComponent::DownloadSticker_OnEpisodeDownloadingError(Sticker* downloadSticker)
{
    // The display is updated first, while the sticker is still attached to its controller.
    UpdateStatus(downloadSticker);
    // The sticker never clears itself: its end is here.
    StopControllerInCaseOfStickerIsReady(downloadSticker);
}

void DownloaderComponent::DownloadSticker_OnEpisodeDownloadingStarted(Sticker* downloadSticker)
{
    UpdateStatus(downloadSticker);
}

void DownloaderComponent::DownloadSticker_OnEpisodeDownloadingCanceled(Sticker* downloadSticker)
{
    UpdateStatus(downloadSticker);
    StopControllerInCaseOfStickerIsReady(downloadSticker);
}

void DownloaderComponent::DownloadSticker_OnEpisodeDownloadingTagging(Sticker* downloadSticker)
{
    // Tagging is a step on the way, not an end: the controller and the history entry stay.
    UpdateStatus(downloadSticker);
}

void DownloaderComponent::DownloadSticker_OnEpisodeDownloadingComplited(Sticker* downloadSticker)
{
    UpdateStatus(downloadSticker);
    // With the RECORD page open, an ended sticker is marked for deletion at once; on other pages
    // the mark is left unset here. It is set before the clean-up, which may stop the controller
    // that carries the sticker.
    if (activePage.ActivePage() == Common::ActivePageName::RECORD && !downloadSticker->ReadyToDelete()
        && hasEnded(downloadSticker->Status()->DownloaderStateIndex()))
        downloadSticker->setReadyToDelete(true);
    StopControllerInCaseOfStickerIsReady(downloadSticker);
}

void DownloaderComponent::DownloadSticker_OnEpisodeDownloadingClearing(Sticker* downloadSticker)
{
    // No status update goes out here, only the clean-up. After an end that was already handled,
    // the subscriptions are gone.
    StopControllerInCaseOfStickerIsReady(downloadSticker);
}

} // namespace Corvane::ViewModel::Modules::Downloader
