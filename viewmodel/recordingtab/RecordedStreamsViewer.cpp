/*
 * Scans the two recordings folders, turns each accepted file into a list item and merges the whole
 * result into the shown list. A refresh gathers both folders before it touches the list, so an
 * early return leaves the rows as they were. Deleting uses the place type stored in the item to
 * find its folder again, and ends in the same scan unless the outcome is Refused. The object is
 * tested for being alive after each wait, before its members are used.
 */
#include "viewmodel/recordingtab/RecordedStreamsViewer.h"

#include "platform/storage/Files.h"
#include "viewmodel/message/MessageShower.h"
#include "viewmodel/recordingtab/LocalFileDeletion.h"
#include "viewmodel/recordingtab/LocalFileScan.h"
#include "viewmodel/recordingtab/LocalItemFactory.h"
#include "viewmodel/recordingtab/LocalListMerge.h"
#include "viewmodel/recordingtab/RecordViewerHelper.h"

#include <QPointer>

#include <array>
#include <exception>
#include <utility>

namespace Corvane::ViewModel::RecordingTab {

namespace {

// Depends on the name alone and touches no member, as it is handed to the pool scan. A name of
// type ".mp3" counts as audio, one of type ".wav" is skipped.
LocalFileScan::Kind recordedKind(const QString& name)
{
    const QString type = Platform::Files::fileType(name);
    return type == u".mp3" || type == u".aac" ? LocalFileScan::Kind::Audio : LocalFileScan::Kind::Skip;
}

} // namespace

RecordedStreamsViewer::RecordedStreamsViewer(QObject* parent)
    : QObject(parent), blockParameters(std::make_unique<BlockParametersModel>()),
      mixedFilesList(std::make_unique<LocalItemsModel>())
{
}

void RecordedStreamsViewer::GlueLists()
{
    // Each row goes in at the current size, that is at the end, so cut songs come before
    // continuous recordings and both keep their order.
    for (const auto* list : {&recordedCutFilesList, &recordedContinueFilesList}) {
        for (const Item& item : *list)
            mixedFilesList->Insert(static_cast<int>(mixedFilesList->ItemList().size()), item);
    }
}

QCoro::Task<> RecordedStreamsViewer::RefreshRecordedList()
{
    GlueLists();
    co_await UpdateSlicedFilesList();
}

RecordedStreamsViewer::Item RecordedStreamsViewer::MakeItem(const ScannedFile& scanned, bool cutSong)
{
    const QString type = Platform::Files::fileType(scanned.name);
    const LocalItemKind kind{cutSong ? CUT_FOLDER : CONTINUOUS_FOLDER, cutSong ? 1 : 2, QStringLiteral("radio"),
                             QStringLiteral("audio"), type == u".mp3" ? QStringLiteral("MP3") : QStringLiteral("AAC")};
    Item item = LocalItemFactory::Make(scanned, kind);
    // Tags may be missing; the item then stays as the factory made it. A cut song passes artist
    // and title together, a continuous recording the title alone.
    if (scanned.tags) {
        LocalItemFactory::TakeTag(*item->file, *scanned.tags,
                                  cutSong ? LocalItemFactory::ArtistAndTitle(*scanned.tags) : scanned.tags->Title);
    }
    return item;
}

QCoro::Task<> RecordedStreamsViewer::UpdateSlicedFilesList()
{
    QPointer<RecordedStreamsViewer> self(this);
    try {
        const QString cutFolder = RecordViewerHelper::GetRecordingFolders(CUT_FOLDER);
        QString continuousFolder = RecordViewerHelper::GetRecordingFolders(CONTINUOUS_FOLDER);
        // One folder picked for both kinds lists its files once, as cut songs.
        if (!continuousFolder.isNull() && continuousFolder == cutFolder)
            continuousFolder.clear();
        LocalItemsModel::Items found;
        const std::array<std::pair<QString, bool>, 2> folders{{{cutFolder, true}, {continuousFolder, false}}};
        for (const auto& [folder, cutSong] : folders) {
            // Skipped rather than returned from, so the other folder is still read and the merge
            // still runs.
            if (folder.isEmpty())
                continue;
            const FolderScan scan = co_await LocalFileScan::ScanOnPool(folder, recordedKind);
            if (!self)
                co_return;
            LocalFileScan::LogSkipped(QStringLiteral("RecordedStreamsViewer"), scan);
            // Leaves before the merge even if the first folder was read: with 5 cut songs found
            // and the second folder not listed, none of the 5 is merged.
            if (!scan.listed)
                co_return;
            for (const ScannedFile& scanned : scan.files)
                found << MakeItem(scanned, cutSong);
        }
        LocalListMerge::Merge(*mixedFilesList, std::move(found));
        Q_EMIT mixedFilesListChanged();
        blockParameters->SetItemsInBlock(static_cast<int>(mixedFilesList->ItemList().size()));
    } catch (const std::exception&) {
        // The list stays as it was until the next refresh.
    }
}

QCoro::Task<> RecordedStreamsViewer::DeleteItem(Item item)
{
    QPointer<RecordedStreamsViewer> self(this);
    if (item && item->file) {
        const QString placeType = item->file->placeType;
        const bool cutSong = placeType == CUT_FOLDER;
        if (cutSong || placeType == CONTINUOUS_FOLDER) {
            try {
                const auto outcome = co_await LocalFileDeletion::AskAndDelete(
                    RecordViewerHelper::GetRecordingFolders(placeType), item->file->fullName,
                    cutSong ? QStringLiteral("Delete cut song") : QStringLiteral("Delete recorded stream"));
                // Refused ends here with neither message nor refresh, Deleted needs just the
                // refresh, and any other outcome falls through to the message.
                if (outcome == LocalFileDeletion::Outcome::Refused)
                    co_return;
                if (outcome == LocalFileDeletion::Outcome::Deleted) {
                    if (self)
                        co_await UpdateSlicedFilesList();
                    co_return;
                }
            } catch (const std::exception&) {
                // Told below like a file that is gone.
            }
        }
    }
    // Reached for a null item, another place type, a file that was not deleted or an exception.
    // The dialog is awaited out here because C++ allows no co_await inside a catch handler.
    try {
        co_await Message::MessageShower::ShowMessageDialog(QStringLiteral("Delete file"),
                                                           QStringLiteral("There is no selected files in the list"),
                                                           QStringLiteral("Ok"));
    } catch (const std::exception&) {
        // The refresh below still shows what is there.
    }
    if (self)
        co_await UpdateSlicedFilesList();
}

} // namespace Corvane::ViewModel::RecordingTab
