#pragma once

#include "platform/core/Event.h"
#include "types/LivingItems/DownloadingItem.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <mutex>

namespace Corvane::Controller::Downloader {

class HistoryFileWriter;

// Ties every background download to its episode: the list of history entries, mirrored in
// "EpisodeDownloadingHistory.txt" in the app's "Settings" folder, so downloads can be joined
// to their episodes again after a restart.
//
// Threading: the list operations may come from any thread and are serialized; the file is
// rewritten after each change by one background writer, latest list last.
class HistoryDownloadingOperator {
public:
    using Item = std::shared_ptr<Types::LivingItems::DownloadingItem>;

    HistoryDownloadingOperator();
    ~HistoryDownloadingOperator();
    HistoryDownloadingOperator(const HistoryDownloadingOperator&) = delete;
    HistoryDownloadingOperator& operator=(const HistoryDownloadingOperator&) = delete;

    Platform::Event<QString> PropertyChanged;

    QCoro::Task<> GetAllActualHistoryDownloading();
    // An absent entry (a download that failed before it had one) is ignored.
    void AddReadyDownloadHistoryList(Item historyItem);
    void RemoveFromDownloadHistoryList(const QString& downloadGuid);
    Item GetItemByDownloadingGuid(const QString& downloadGuid) const;
    void ClearDownloadingHistoryList();
    // downloadingName must have at least four characters (its extension is dropped).
    Item CreateNewDownloadHistoryList(const QString& downloadGuid, const QString& episodeUID, const QString& episodeUrl,
                                      const QString& originName, const QString& downloadingName,
                                      const QString& episodeCover, const QString& episodePubDate);

    QList<Item> HistoryDownloadingList() const;
    void setHistoryDownloadingList(QList<Item> value);

    // Returns once the file holds the list as it was at the call (for shutdown and tests).
    void WaitForHistoryWrites() const;

private:
    void ReSaveHistoryList();

    mutable std::recursive_mutex lockObject;
    QList<Item> historyDownloadingList;
    std::shared_ptr<HistoryFileWriter> writer;
};

} // namespace Corvane::Controller::Downloader
