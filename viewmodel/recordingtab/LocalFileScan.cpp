/*
 * Lists a folder on the pool, splits the names into runs of nearly equal size and reads those runs
 * in parallel. ScanOnPool drives this: ReadFiles applies the rule to one run's names and gathers
 * what ReadFile returns, and the parts are then joined. Each run works on its own copies of
 * folder, names and rule, so only state that a rule itself shares needs guarding against parallel
 * calls.
 */
#include "viewmodel/recordingtab/LocalFileScan.h"

#include "common/tags/ID3Helper.h"
#include "platform/async/RunOnPool.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/media/MediaInfo.h"
#include "platform/storage/Files.h"

#include <QDir>
#include <QFileInfo>

#include <QThread>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

namespace Corvane::ViewModel::RecordingTab {

std::optional<ScannedFile> LocalFileScan::ReadFile(const QString& path, const QString& name, Kind kind)
{
    // Measured first, so a file without a readable length costs no tag read.
    const auto duration = Platform::MediaInfo::durationMs(path);
    if (!duration)
        return std::nullopt;
    const QFileInfo info(path);
    ScannedFile file;
    file.name = name;
    // tmpfs and overlay file systems keep no birth time.
    const QDateTime birth = info.birthTime();
    file.created = (birth.isValid() ? birth : info.lastModified()).toLocalTime();
    file.durationMs = *duration;
    if (kind == Kind::Audio)
        file.tags = Common::TagsHelper::ID3Helper::ItemsFromFile(path);
    return file;
}

FolderScan LocalFileScan::ReadFiles(const QString& folder, const QStringList& names, const Rule& rule)
{
    FolderScan scan;
    scan.listed = true;
    const QDir dir(folder);
    for (const QString& name : names) {
        const Kind kind = rule(name);
        if (kind == Kind::Skip)
            continue;
        // A run never fails: the others run side by side and are awaited after it.
        try {
            std::optional<ScannedFile> file = ReadFile(dir.filePath(name), name, kind);
            if (file)
                scan.files << std::move(*file);
            else
                scan.skipped << name;
        } catch (const std::exception&) {
            scan.skipped << name;
        }
    }
    return scan;
}

QCoro::Task<FolderScan> LocalFileScan::ScanOnPool(QString folder, Rule rule)
{
    // A failed listing becomes an empty optional, which keeps it apart from a folder that merely
    // holds no files.
    auto list = [folder]() -> std::optional<QStringList> {
        try {
            return Platform::Files::listFiles(folder);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    const std::optional<QStringList> names = co_await Platform::runOnPool(list);
    if (!names)
        co_return FolderScan{};
    // One run for each full 64 files, at least one and at most the ideal thread count. With 200
    // files and eight threads, 200 / 64 gives 3 runs, and rounding up gives 67 names per run, so
    // the parts hold 67, 67 and 66.
    const qsizetype runs = std::clamp<qsizetype>(names->size() / FilesPerRunAtLeast, 1, QThread::idealThreadCount());
    const qsizetype perRun = (names->size() + runs - 1) / runs;
    // Tasks start at once, so the runs go side by side; they are collected in listing order.
    std::vector<QCoro::Task<FolderScan>> started;
    // With no files perRun is 0; the started.empty() test lets one empty run start and then ends
    // the loop.
    for (qsizetype from = 0; from < names->size() || started.empty(); from += perRun) {
        auto run = [folder, part = names->mid(from, perRun), rule] { return ReadFiles(folder, part, rule); };
        started.push_back(Platform::runOnPool(run));
    }
    FolderScan scan;
    scan.listed = true;
    // Every run is awaited, also after one was refused, so none wakes a coroutine that is gone.
    std::exception_ptr refused;
    for (auto& task : started) {
        try {
            FolderScan part = co_await std::move(task);
            scan.files += std::move(part.files);
            scan.skipped += std::move(part.skipped);
        } catch (...) {
            // If several runs are refused, the last exception is the one thrown on.
            refused = std::current_exception();
        }
    }
    if (refused)
        std::rethrow_exception(refused);
    co_return scan;
}

void LocalFileScan::LogSkipped(const QString& what, const FolderScan& scan)
{
    for (const QString& name : scan.skipped) {
        Platform::diagnosticLog(what + QStringLiteral(": skipped '") + name
                                + QStringLiteral("', its length cannot be read"));
    }
}

} // namespace Corvane::ViewModel::RecordingTab
