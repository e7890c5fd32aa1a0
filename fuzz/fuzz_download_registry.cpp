// Reads arbitrary bytes as the registry of unfinished downloads. Every entry it keeps is an
// http(s) address, a file inside the allowed folder that is absent or the one the entry names by
// its identity, and sendable validators; writing the kept entries and reading them again gives
// them back unchanged.
#include "platform/net/DownloadRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdlib>

namespace {

using Corvane::Platform::DownloadRegistry;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool same(const DownloadRegistry::Entry& a, const DownloadRegistry::Entry& b)
{
    return a.guid == b.guid && a.url == b.url && a.file == b.file && a.bytesDone == b.bytesDone && a.total == b.total
        && a.etag == b.etag && a.lastModified == b.lastModified && a.completed == b.completed
        && a.identity == b.identity;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A fixed folder, so that inputs can name files inside it.
    static const QString root = [] {
        const QString path = QDir::tempPath() + QStringLiteral("/corvane-fuzz-registry");
        QDir().mkpath(path);
        return QFileInfo(path).canonicalFilePath();
    }();
    const QString file = root + QStringLiteral("/BackgroundTransfers.json");
    {
        QFile out(file);
        require(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const DownloadRegistry registry(file, {root}, false);
    const QList<DownloadRegistry::Entry> entries = registry.read();
    for (const DownloadRegistry::Entry& entry : entries) {
        require(DownloadRegistry::isDownloadUrl(entry.url));
        require(registry.isAllowedFile(entry.file));
        require(DownloadRegistry::isOwnFile(entry));
        require(DownloadRegistry::isSafeValidator(entry.etag) && DownloadRegistry::isSafeValidator(entry.lastModified));
    }
    require(registry.write(entries));
    const QList<DownloadRegistry::Entry> again = registry.read();
    require(again.size() == entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i)
        require(same(entries[i], again[i]));
    return 0;
}
