/*
 * Keeps the list of finished podcast downloads in step with their folder. A refresh scans the
 * folder on the pool with episodeKind as its rule, turns each scanned file into an entry through
 * MakeItem and merges the entries into the shown list; the block's count follows from the merged
 * list. A deletion asks first and then goes through the same refresh, so the list changes in one
 * place only.
 */
#include "viewmodel/recordingtab/DownloadedEpisodeViewer.h"

#include "common/CommonConstants.h"
#include "platform/storage/Files.h"
#include "viewmodel/recordingtab/LocalFileDeletion.h"
#include "viewmodel/recordingtab/LocalItemFactory.h"
#include "viewmodel/recordingtab/LocalListMerge.h"
#include "viewmodel/recordingtab/RecordViewerHelper.h"

#include <QPointer>

#include <exception>

namespace Corvane::ViewModel::RecordingTab {

namespace {

// Runs on pool threads as the scan's rule, so it must work from the name alone and touch no viewer
// state.
LocalFileScan::Kind episodeKind(const QString& name)
{
    const QString type = Platform::Files::fileType(name);
    const QString displayName = Platform::Files::displayName(name);
    if (type == u".mp3")
        return displayName.contains(Common::CommonConstants::MP3_DOWNLOADING_BASE64) ? LocalFileScan::Kind::Skip
                                                                                     : LocalFileScan::Kind::Audio;
    if (type == u".mp4")
        return displayName.contains(Common::CommonConstants::MP4_DOWNLOADING_BASE64) ? LocalFileScan::Kind::Skip
                                                                                     : LocalFileScan::Kind::Video;
    return LocalFileScan::Kind::Skip;
}

} // namespace

// Both models are made without a QObject parent because the unique_ptrs own them; a parent would
// be a second owner.
DownloadedEpisodeViewer::DownloadedEpisodeViewer(QObject* parent)
    : QObject(parent), blockParameters(std::make_unique<BlockParametersModel>()),
      downloadedFilesList(std::make_unique<LocalItemsModel>())
{
}

DownloadedEpisodeViewer::Item DownloadedEpisodeViewer::MakeItem(const ScannedFile& scanned)
{
    // The rule lets only ".mp3" and ".mp4" through, so whatever is not audio here is video.
    const bool audio = Platform::Files::fileType(scanned.name) == u".mp3";
    const LocalItemKind kind{DOWNLOADS_FOLDER, 3, QStringLiteral("podcast"),
                             audio ? QStringLiteral("audio") : QStringLiteral("video"),
                             audio ? QStringLiteral("MP3") : QStringLiteral("MP4")};
    Item item = LocalItemFactory::Make(scanned, kind);
    // Only audio files carry tags out of the scan; a video keeps the file name as its shown name.
    if (scanned.tags)
        LocalItemFactory::TakeTag(*item->file, *scanned.tags, LocalItemFactory::ArtistAndTitle(*scanned.tags));
    return item;
}

QCoro::Task<bool> DownloadedEpisodeViewer::RefreshDownloadedList()
{
    QPointer<DownloadedEpisodeViewer> self(this);
    try {
        const QString folder = RecordViewerHelper::GetDownloadingFolders(DOWNLOADS_FOLDER);
        if (folder.isEmpty())
            co_return false;
        const FolderScan scan = co_await LocalFileScan::ScanOnPool(folder, episodeKind);
        // The viewer may have been destroyed while the pool was reading; no member may be touched
        // before this check.
        if (!self)
            co_return false;
        LocalFileScan::LogSkipped(QStringLiteral("DownloadedEpisodeViewer"), scan);
        // Without this check a folder that could not be listed would look empty, and the merge
        // would remove every row.
        if (!scan.listed)
            co_return false;
        LocalItemsModel::Items found;
        for (const ScannedFile& scanned : scan.files)
            found << MakeItem(scanned);
        LocalListMerge::Merge(*downloadedFilesList, std::move(found));
        Q_EMIT downloadedFilesListChanged();
        // Counted after the merge from the list itself, so the number matches the rows shown.
        blockParameters->SetItemsInBlock(static_cast<int>(downloadedFilesList->ItemList().size()));
        co_return true;
    } catch (const std::exception&) {
        co_return false;
    }
}

QCoro::Task<> DownloadedEpisodeViewer::DeleteItem(Item item)
{
    // Entries of another folder kind are turned away, since their name would otherwise be looked
    // up in the downloads folder and could match a different file.
    if (!item || !item->file || item->file->placeType != DOWNLOADS_FOLDER)
        co_return;
    QPointer<DownloadedEpisodeViewer> self(this);
    try {
        const auto outcome = co_await LocalFileDeletion::AskAndDelete(
            RecordViewerHelper::GetDownloadingFolders(DOWNLOADS_FOLDER), item->file->fullName,
            QStringLiteral("Delete downloaded episode"));
        if (outcome == LocalFileDeletion::Outcome::Deleted && self)
            co_await RefreshDownloadedList();
    } catch (const std::exception&) {
        // Nothing changed that the list would have to show.
    }
}

} // namespace Corvane::ViewModel::RecordingTab
