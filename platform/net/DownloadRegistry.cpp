#include "platform/net/DownloadRegistry.h"

#include "platform/storage/FutureAccessList.h"

#include "platform/core/DiagnosticLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Corvane::Platform {

namespace {

// Doubles hold integers exactly up to here.
constexpr qint64 kRegistryMaxByteCount = (qint64(1) << 53);

QString registryText(const rapidjson::Value& object, const char* name, bool* ok)
{
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) {
        *ok = false;
        return QString();
    }
    return QString::fromUtf8(member->value.GetString(), qsizetype(member->value.GetStringLength()));
}

QByteArray registryBytes(const rapidjson::Value& object, const char* name, bool* ok)
{
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd())
        return QByteArray();
    if (!member->value.IsString()) {
        *ok = false;
        return QByteArray();
    }
    return QByteArray(member->value.GetString(), qsizetype(member->value.GetStringLength()));
}

qint64 registryCount(const rapidjson::Value& object, const char* name, bool* ok)
{
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd())
        return 0;
    if (!member->value.IsInt64() || member->value.GetInt64() < 0 || member->value.GetInt64() > kRegistryMaxByteCount) {
        *ok = false;
        return 0;
    }
    return member->value.GetInt64();
}

void registrySkip(int index, const QString& why)
{
    diagnosticLog(QStringLiteral("Download registry: entry %1 skipped").arg(index), why);
}

} // namespace

DownloadRegistry::DownloadRegistry(QString file, QStringList allowedRoots, bool withPickedFolders)
    : m_file(std::move(file)), m_withPickedFolders(withPickedFolders)
{
    for (const QString& root : allowedRoots) {
        const QString canonical = QFileInfo(root).canonicalFilePath();
        if (!canonical.isEmpty())
            m_roots.append(canonical);
    }
}

bool DownloadRegistry::isDownloadUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool DownloadRegistry::isSafeValidator(const QByteArray& value)
{
    if (value.size() > 1024)
        return false;
    for (const char c : value) {
        if (c < 0x20 || c > 0x7e)
            return false;
    }
    return true;
}

bool DownloadRegistry::isAllowedFile(const QString& path) const
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isAbsolute() || QDir::cleanPath(path) != path || path.contains(QChar(0)))
        return false;
    if (info.isSymLink() || (info.exists() && !info.isFile()))
        return false;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return false;
    for (const QString& root : m_roots) {
        if (isInside(folder, root))
            return true;
    }
    if (m_withPickedFolders) {
        const FutureAccessList& picked = FutureAccessList::instance();
        for (const QString& token : picked.tokens()) {
            const std::optional<QString> root = picked.folder(token);
            if (root && isInside(folder, QFileInfo(*root).canonicalFilePath()))
                return true;
        }
    }
    return false;
}

bool DownloadRegistry::isInside(const QString& folder, const QString& root) const
{
    return !root.isEmpty() && (folder == root || folder.startsWith(root + u'/'));
}

QList<DownloadRegistry::Entry> DownloadRegistry::read() const
{
    QList<Entry> entries;
    QFile file(m_file);
    if (!file.exists())
        return entries;
    if (file.size() > MaxFileBytes || !file.open(QIODevice::ReadOnly)) {
        diagnosticLog(QStringLiteral("Download registry: unreadable or too large, ignored"), m_file);
        return entries;
    }
    const QByteArray text = file.readAll();
    rapidjson::Document document;
    // Iterative: a deeply nested hostile file must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.constData(), size_t(text.size()));
    if (document.HasParseError() || !document.IsArray()) {
        diagnosticLog(QStringLiteral("Download registry: not a JSON array, ignored"), m_file);
        return entries;
    }
    QSet<QUuid> guids;
    QSet<QString> files;
    int index = 0;
    for (const auto& value : document.GetArray()) {
        const int at = index++;
        if (entries.size() >= MaxEntries) {
            registrySkip(at, QStringLiteral("too many entries"));
            continue;
        }
        if (!value.IsObject()) {
            registrySkip(at, QStringLiteral("not an object"));
            continue;
        }
        bool ok = true;
        Entry entry;
        entry.guid = QUuid::fromString(registryText(value, "guid", &ok));
        entry.url = QUrl(registryText(value, "url", &ok), QUrl::StrictMode);
        entry.file = registryText(value, "file", &ok);
        entry.bytesDone = registryCount(value, "bytesDone", &ok);
        entry.total = registryCount(value, "total", &ok);
        entry.etag = registryBytes(value, "etag", &ok);
        entry.lastModified = registryBytes(value, "lastModified", &ok);
        const QByteArray state = registryBytes(value, "state", &ok);
        entry.completed = state == "completed";
        if (!ok || (state != "running" && state != "completed")) {
            registrySkip(at, QStringLiteral("missing or mistyped members"));
            continue;
        }
        if (entry.guid.isNull() || guids.contains(entry.guid)) {
            registrySkip(at, QStringLiteral("no GUID or a repeated one"));
            continue;
        }
        if (!isDownloadUrl(entry.url)) {
            registrySkip(at, QStringLiteral("not an http or https address"));
            continue;
        }
        if (!isAllowedFile(entry.file) || files.contains(entry.file)) {
            registrySkip(at, QStringLiteral("file outside the app's folders, or repeated: ") + entry.file);
            continue;
        }
        if (!isSafeValidator(entry.etag) || !isSafeValidator(entry.lastModified)) {
            registrySkip(at, QStringLiteral("validator with characters a header cannot carry"));
            continue;
        }
        guids.insert(entry.guid);
        files.insert(entry.file);
        entries.append(entry);
    }
    return entries;
}

bool DownloadRegistry::write(const QList<Entry>& entries) const
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const Entry& entry : entries) {
        const QByteArray guid = entry.guid.toString(QUuid::WithoutBraces).toLatin1();
        const QByteArray url = entry.url.toString(QUrl::FullyEncoded).toUtf8();
        const QByteArray path = entry.file.toUtf8();
        writer.StartObject();
        writer.Key("guid");
        writer.String(guid.constData(), rapidjson::SizeType(guid.size()));
        writer.Key("url");
        writer.String(url.constData(), rapidjson::SizeType(url.size()));
        writer.Key("file");
        writer.String(path.constData(), rapidjson::SizeType(path.size()));
        writer.Key("bytesDone");
        writer.Int64(entry.bytesDone);
        writer.Key("total");
        writer.Int64(entry.total);
        writer.Key("etag");
        writer.String(entry.etag.constData(), rapidjson::SizeType(entry.etag.size()));
        writer.Key("lastModified");
        writer.String(entry.lastModified.constData(), rapidjson::SizeType(entry.lastModified.size()));
        writer.Key("state");
        writer.String(entry.completed ? "completed" : "running");
        writer.EndObject();
    }
    writer.EndArray();

    // Written beside and renamed over, without a sync to disk: a sync here would wait for the
    // downloads' own bytes to reach the disk, several times per transfer.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    const QString temporary = m_file + QStringLiteral(".new");
    QFile file(temporary);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(buffer.GetString(), qint64(buffer.GetSize())) == qint64(buffer.GetSize()) && file.flush();
    file.close();
    if (!written || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(m_file).constData()) != 0) {
        QFile::remove(temporary);
        diagnosticLog(QStringLiteral("Download registry: could not be written"), m_file);
        return false;
    }
    return true;
}

} // namespace Corvane::Platform
