#include "viewmodel/recordingtab/LocalFileScan.h"

#include "common/tags/ID3Helper.h"
#include "platform/async/RunOnPool.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/media/MediaInfo.h"
#include "platform/storage/Files.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace Corvane::ViewModel::RecordingTab {

FolderScan LocalFileScan::Scan(const QString& folder, const Rule& rule)
{
    FolderScan scan;
    QStringList names;
    try {
        names = Platform::Files::listFiles(folder);
    } catch (const std::exception&) {
        return scan;
    }
    scan.listed = true;
    const QDir dir(folder);
    for (const QString& name : names) {
        const Kind kind = rule(name);
        if (kind == Kind::Skip)
            continue;
        const QString path = dir.filePath(name);
        const auto duration = Platform::MediaInfo::durationMs(path);
        if (!duration) {
            scan.skipped << name;
            continue;
        }
        const QFileInfo info(path);
        ScannedFile file;
        file.name = name;
        // tmpfs and overlay file systems keep no birth time.
        const QDateTime birth = info.birthTime();
        file.created = (birth.isValid() ? birth : info.lastModified()).toLocalTime();
        file.durationMs = *duration;
        if (kind == Kind::Audio)
            file.tags = Common::TagsHelper::ID3Helper::ItemsFromFile(path);
        scan.files << std::move(file);
    }
    return scan;
}

QCoro::Task<FolderScan> LocalFileScan::ScanOnPool(QString folder, Rule rule)
{
    auto job = [folder = std::move(folder), rule = std::move(rule)] { return Scan(folder, rule); };
    co_return co_await Platform::runOnPool(job);
}

void LocalFileScan::LogSkipped(const QString& what, const FolderScan& scan)
{
    for (const QString& name : scan.skipped) {
        Platform::diagnosticLog(what + QStringLiteral(": skipped '") + name
                                + QStringLiteral("', its length cannot be read"));
    }
}

} // namespace Corvane::ViewModel::RecordingTab
