/*
 * Keeps the download history entries in memory and hands the whole list, as text, to a background
 * writer after an add, create, removal or clear. The text is made and handed over while the list's
 * lock is held, so texts reach the writer in the order of the changes. Loading goes the other way:
 * the file is read on the thread pool, parsed, and put in place of the current list without being
 * written back. Load before making changes, because an earlier change would already have queued a
 * rewrite of the file with a list that lacks the stored entries.
 */
#include "controller/downloader/HistoryDownloadingOperator.h"

#include "common/files/FileWorker.h"
#include "common/files/FolderWorker.h"
#include "common/json/ObjectConverter.h"
#include "controller/downloader/HistoryFileWriter.h"
#include "platform/async/RunOnPool.h"
#include "types/json/Serializer.h"

#include <stdexcept>

namespace Corvane::Controller::Downloader {

using Types::LivingItems::DownloadingItem;

HistoryDownloadingOperator::HistoryDownloadingOperator() : writer(std::make_shared<HistoryFileWriter>()) {}

HistoryDownloadingOperator::~HistoryDownloadingOperator() = default;

QCoro::Task<> HistoryDownloadingOperator::GetAllActualHistoryDownloading()
{
    const QString file = Common::FolderWorker().GetEpisodeHistoryFile();
    // A null path reaches the awaiting caller as an exception, while an empty text ends the load
    // quietly.
    if (file.isNull())
        throw std::runtime_error("the download history file is missing");
    auto read = [file] { return Common::FileWorker::ReadFile(file); };
    const QString text = co_await Platform::runOnPool(read);
    if (text.isEmpty())
        co_return;
    // Text that cannot be read as a list of entries leaves the list as it is.
    auto list = Types::Json::deserializeList<DownloadingItem>(QByteArrayView(text.toUtf8()));
    if (!list || !list.value())
        co_return;
    // One null entry rejects the whole file, because the searches below dereference entries
    // without a check.
    for (const Item& item : *list.value()) {
        if (!item)
            co_return;
    }
    setHistoryDownloadingList(*list.value());
}

void HistoryDownloadingOperator::AddReadyDownloadHistoryList(Item historyItem)
{
    if (!historyItem)
        return;
    std::lock_guard lock(lockObject);
    historyDownloadingList.append(std::move(historyItem));
    ReSaveHistoryList();
}

void HistoryDownloadingOperator::RemoveFromDownloadHistoryList(const QString& downloadGuid)
{
    std::lock_guard lock(lockObject);
    // Removes the first match and stops, so a duplicate guid stays. An unknown guid causes no
    // rewrite.
    for (qsizetype i = 0; i < historyDownloadingList.size(); ++i) {
        if (historyDownloadingList[i]->DownloadGuid == downloadGuid) {
            historyDownloadingList.removeAt(i);
            ReSaveHistoryList();
            return;
        }
    }
}

HistoryDownloadingOperator::Item HistoryDownloadingOperator::GetItemByDownloadingGuid(const QString& downloadGuid) const
{
    std::lock_guard lock(lockObject);
    for (const Item& item : historyDownloadingList) {
        if (item->DownloadGuid == downloadGuid)
            return item;
    }
    return nullptr;
}

void HistoryDownloadingOperator::ClearDownloadingHistoryList()
{
    std::lock_guard lock(lockObject);
    historyDownloadingList.clear();
    ReSaveHistoryList();
}

HistoryDownloadingOperator::Item HistoryDownloadingOperator::CreateNewDownloadHistoryList(
    const QString& downloadGuid, const QString& episodeUID, const QString& episodeUrl, const QString& originName,
    const QString& downloadingName, const QString& episodeCover, const QString& episodePubDate)
{
    if (downloadingName.size() < 4)
        throw std::invalid_argument("the downloading name has fewer than four characters");
    auto item = std::make_shared<DownloadingItem>();
    item->DownloadGuid = downloadGuid;
    item->EpisodeUid = episodeUID;
    item->EpisodeUrl = episodeUrl;
    item->EpisodeOriginName = originName;
    // Cuts the last four characters, dot included: "news.mp3" becomes "news", and a name of just
    // four characters becomes empty.
    item->EpisodeDownloadingName = downloadingName.left(downloadingName.size() - 4);
    item->EpisodeCover = episodeCover;
    item->EpisodePubDate = episodePubDate;
    std::lock_guard lock(lockObject);
    historyDownloadingList.append(item);
    ReSaveHistoryList();
    // The entry is shared with the list, so later edits to it reach the file with the next
    // rewrite.
    return item;
}

QList<HistoryDownloadingOperator::Item> HistoryDownloadingOperator::HistoryDownloadingList() const
{
    std::lock_guard lock(lockObject);
    return historyDownloadingList;
}

void HistoryDownloadingOperator::setHistoryDownloadingList(QList<Item> value)
{
    {
        std::lock_guard lock(lockObject);
        historyDownloadingList = std::move(value);
    }
    // Raised outside the lock, so a slow handler does not hold up threads that need the list.
    PropertyChanged.raise(QStringLiteral("HistoryDownloadingList"));
}

void HistoryDownloadingOperator::WaitForHistoryWrites() const { writer->waitForWrites(); }

void HistoryDownloadingOperator::ReSaveHistoryList()
{
    // Serialised inside the caller's lock, so each text is one consistent picture of the list.
    const QString text = Common::ObjectConverter::Serialize(historyDownloadingList);
    if (text.isEmpty())
        return;
    writer->write(text);
}

} // namespace Corvane::Controller::Downloader
