#pragma once

#include "types/Local/BroadcastLocalListItem.h"
#include "viewmodel/recordingtab/BlockParametersModel.h"
#include "viewmodel/recordingtab/LocalFileScan.h"
#include "viewmodel/recordingtab/LocalItemsModel.h"

#include <QCoroTask>
#include <QObject>

#include <memory>

namespace Corvane::ViewModel::RecordingTab {

// The block of downloaded podcast episodes: the finished ".mp3" and ".mp4" files (exactly so
// written) of the podcast downloads folder, newest first; a file whose name still carries the
// marker of a running download is left out. The folder is looked up on every refresh, so a
// folder changed in the settings is listed from the next refresh on. The list changes one row
// at a time; a file that cannot be measured is skipped and logged.
//
// UI thread only; the folder is read on the pool.
class DownloadedEpisodeViewer : public QObject {
    Q_OBJECT
    Q_PROPERTY(Corvane::ViewModel::RecordingTab::BlockParametersModel* blockParameters READ BlockParameters CONSTANT)
    Q_PROPERTY(Corvane::ViewModel::RecordingTab::LocalItemsModel* downloadedFilesList READ DownloadedFilesList NOTIFY
                   downloadedFilesListChanged)

public:
    using Item = std::shared_ptr<Types::Local::BroadcastLocalListItem>;

    static inline const QString DOWNLOADS_FOLDER = QStringLiteral("individual");

    explicit DownloadedEpisodeViewer(QObject* parent = nullptr);

    BlockParametersModel* BlockParameters() const { return blockParameters.get(); }
    LocalItemsModel* DownloadedFilesList() const { return downloadedFilesList.get(); }

    // Never fails. True when the folder was listed; false, with the list as it was, when there
    // is no downloads folder or it cannot be listed.
    QCoro::Task<bool> RefreshDownloadedList();
    // Never fails. Asks, deletes the entry's file in the downloads folder and refreshes; an
    // entry whose file is gone, a refusal or a failure changes nothing and tells nothing.
    QCoro::Task<> DeleteItem(Item item);

Q_SIGNALS:
    void downloadedFilesListChanged();

private:
    static Item MakeItem(const ScannedFile& scanned);

    const std::unique_ptr<BlockParametersModel> blockParameters;
    const std::unique_ptr<LocalItemsModel> downloadedFilesList;
};

} // namespace Corvane::ViewModel::RecordingTab
