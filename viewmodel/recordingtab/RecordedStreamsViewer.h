#pragma once

#include "types/Local/BroadcastLocalListItem.h"
#include "viewmodel/recordingtab/BlockParametersModel.h"
#include "viewmodel/recordingtab/LocalFileScan.h"
#include "viewmodel/recordingtab/LocalItemsModel.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

namespace Corvane::ViewModel::RecordingTab {

// The block of finished recordings: the cut songs ("individual") and continuous recordings
// ("continual") of the two recordings folders, in one list, newest first. Each refresh reads
// both folders anew (files of type ".mp3" and ".aac", exactly so written) and changes the list
// one row at a time; a file that cannot be measured is skipped and logged. Deleting asks
// first and looks only in the folder the entry came from.
//
// UI thread only; the folders are read on the pool. Two refreshes may overlap: each merges in
// one piece, and the one that merges last decides.
class RecordedStreamsViewer : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvane::ViewModel::RecordingTab::BlockParametersModel* blockParameters READ BlockParameters CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::RecordingTab::LocalItemsModel* mixedFilesList READ MixedFilesList NOTIFY
                   mixedFilesListChanged)

public:
    using Item = std::shared_ptr<Types::Local::BroadcastLocalListItem>;

    static inline const QString CUT_FOLDER = QStringLiteral("individual");
    static inline const QString CONTINUOUS_FOLDER = QStringLiteral("continual");

    explicit RecordedStreamsViewer(QObject* parent = nullptr);

    BlockParametersModel* BlockParameters() const { return blockParameters.get(); }
    LocalItemsModel* MixedFilesList() const { return mixedFilesList.get(); }
    // Lists of their own that nothing fills; GlueLists appends them to the shown list.
    const LocalItemsModel::Items& RecordedCutFilesList() const { return recordedCutFilesList; }
    const LocalItemsModel::Items& RecordedContinueFilesList() const { return recordedContinueFilesList; }

    void GlueLists();
    // GlueLists, then UpdateSlicedFilesList.
    QCoro::Task<> RefreshRecordedList();
    // Never fails. A folder that is not there empties its kind; a folder that cannot be listed
    // leaves the list as it was.
    QCoro::Task<> UpdateSlicedFilesList();
    // Never fails. Asks, deletes the entry's own file and refreshes; when the file is not in
    // its folder (or anything fails) says so and refreshes.
    QCoro::Task<> DeleteItem(Item item);

Q_SIGNALS:
    void mixedFilesListChanged();

private:
    static Item MakeItem(const ScannedFile& scanned, bool cutSong);

    const std::unique_ptr<BlockParametersModel> blockParameters;
    LocalItemsModel::Items recordedCutFilesList;
    LocalItemsModel::Items recordedContinueFilesList;
    const std::unique_ptr<LocalItemsModel> mixedFilesList;
};

} // namespace Corvane::ViewModel::RecordingTab
