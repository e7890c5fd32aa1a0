/*
 * Keeps the list of downloads in a JSON file and checks whatever it reads back from there. Reading
 * limits the file's size, parses it, and takes each entry through tests of its member types, GUID,
 * address, path, validators and file identity; an entry that fails one is skipped while the rest
 * are kept. Writing replaces the whole file by renaming a finished temporary one over it. No
 * entries are held between calls: the object knows the registry's path and the folders that
 * downloads may write to.
 */
#include "platform/net/DownloadRegistry.h"

#include "platform/storage/FutureAccessList.h"

#include "platform/core/DiagnosticLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace Corvane::Platform {

namespace {

// Doubles hold integers exactly up to here.
constexpr qint64 kRegistryMaxByteCount = (qint64(1) << 53);

// For members that must be there: absent and mistyped both set ok to false. The helpers here lower
// ok but never set it to true, so read() can pass one flag through all of them and test it once.
// The length comes from the parser, so a NUL inside the string is kept and isAllowedFile can
// refuse it.
QString registryText(const rapidjson::Value& object, const char* name, bool* ok)
{
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) {
        *ok = false;
        return QString();
    }
    return QString::fromUtf8(member->value.GetString(), qsizetype(member->value.GetStringLength()));
}

// For optional members: absent gives empty bytes and leaves ok alone, so a missing "state" has to
// be caught by read() itself.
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

// Absent counts as 0. A present value must be an integer from 0 to 2^53: 9007199254740993 is
// refused as too large, and 5.0 because the parser holds it as a double.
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

// Absent: none; present and mistyped: ok false.
std::optional<DownloadRegistry::FileIdentity> registryIdentity(const rapidjson::Value& object, bool* ok)
{
    const auto device = object.FindMember("device");
    const auto inode = object.FindMember("inode");
    if (device == object.MemberEnd() && inode == object.MemberEnd())
        return std::nullopt;
    // One of the pair without the other counts as mistyped, since an inode number means something
    // only together with its device.
    if (device == object.MemberEnd() || inode == object.MemberEnd() || !device->value.IsUint64()
        || !inode->value.IsUint64()) {
        *ok = false;
        return std::nullopt;
    }
    return DownloadRegistry::FileIdentity{device->value.GetUint64(), inode->value.GetUint64()};
}

// Reads at most the cap and one byte more, from a regular file only: a device or a FIFO put in
// the registry's place must neither fill the memory nor block the start.
std::optional<QByteArray> registryReadText(const QString& path)
{
    // O_NONBLOCK makes the open of a FIFO return at once instead of waiting for a writer, and
    // O_NOCTTY keeps a terminal from becoming the process's controlling one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // No file yet, as before the first save, is an empty registry and not worth a log line;
        // nullopt stands for a failure that has been logged.
        if (errno == ENOENT)
            return QByteArray();
        diagnosticLog(QStringLiteral("Download registry: unreadable, ignored"), path);
        return std::nullopt;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the name is given to another one in between.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        diagnosticLog(QStringLiteral("Download registry: not a regular file, ignored"), path);
        return std::nullopt;
    }
    QByteArray text;
    // The extra byte tells a file of exactly MaxFileBytes, which is accepted, from a longer one,
    // without reading the rest of the longer one.
    const qint64 limit = DownloadRegistry::MaxFileBytes + 1;
    char buffer[64 * 1024];
    bool failed = false;
    while (text.size() < limit) {
        const ssize_t got = ::read(fd, buffer, std::size_t(std::min<qint64>(sizeof buffer, limit - text.size())));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0)
            break;
        text.append(buffer, qsizetype(got));
    }
    ::close(fd);
    if (failed || text.size() > DownloadRegistry::MaxFileBytes) {
        diagnosticLog(QStringLiteral("Download registry: unreadable or too large, ignored"), path);
        return std::nullopt;
    }
    return text;
}

// Logs the first skipped entries one by one and counts the rest for one summary line.
class RegistrySkips {
public:
    void skip(int index, const QString& why)
    {
        if (++m_skipped <= DownloadRegistry::LoggedSkips)
            diagnosticLog(QStringLiteral("Download registry: entry %1 skipped").arg(index), why);
    }
    // Counts towards both totals, but gets no line of its own however few entries were skipped
    // before.
    void overCap() { ++m_skipped, ++m_overCap; }
    void summarize(const QString& path) const
    {
        // Silent when every skip has already been logged singly.
        if (m_skipped <= DownloadRegistry::LoggedSkips && m_overCap == 0)
            return;
        diagnosticLog(QStringLiteral("Download registry: %1 entries skipped in all, %2 of them over the cap of %3")
                          .arg(m_skipped)
                          .arg(m_overCap)
                          .arg(DownloadRegistry::MaxEntries),
                      path);
    }

private:
    qint64 m_skipped = 0;
    qint64 m_overCap = 0;
};

} // namespace

// Roots are resolved once, here. A folder that does not exist at this moment has no canonical path
// and is left out, so creating it later does not make it allowed.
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

// Accepts printable ASCII up to 1024 bytes; a CR or LF would end the header line the value is put
// in. Empty passes, as both validators are optional. Bytes from 0x80 up fail either way: negative
// where char is signed, above 0x7e where it is not.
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

// Tests the path's spelling first, then what lies at the path now, then where its folder really
// is. A path that cleanPath would change is refused, so /a/b/../c fails because it cleans to /a/c.
bool DownloadRegistry::isAllowedFile(const QString& path) const
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isAbsolute() || QDir::cleanPath(path) != path || path.contains(QChar(0)))
        return false;
    struct stat status {};
    // lstat does not follow a link in the last place, so a symbolic link fails the regular file
    // test whatever it points to. A path with nothing there passes, as the download may still have
    // to make the file.
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0) {
        // Another name of the same file could lie anywhere: writing here would change it there.
        if (!S_ISREG(status.st_mode) || status.st_nlink != 1)
            return false;
    } else if (errno != ENOENT) {
        return false;
    }
    // The folder is resolved instead of the file, which may not exist yet. With the root /app and
    // /app/link pointing to /etc, the path /app/link/f gives the folder /etc and is refused. A
    // folder that does not exist gives an empty path and is refused too.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return false;
    for (const QString& root : m_roots) {
        if (isInside(folder, root))
            return true;
    }
    if (m_withPickedFolders) {
        const FutureAccessList& picked = FutureAccessList::instance();
        // Asked anew at each call, unlike m_roots, so a change in the picked folders counts from
        // the next check on.
        for (const QString& token : picked.tokens()) {
            const std::optional<QString> root = picked.folder(token);
            if (root && isInside(folder, QFileInfo(*root).canonicalFilePath()))
                return true;
        }
    }
    return false;
}

// Compares text, so both paths must be canonical already. The added slash keeps /data/app2 out of
// /data/app, and the test for an empty root matters because "/" alone would be a prefix of every
// absolute path.
bool DownloadRegistry::isInside(const QString& folder, const QString& root) const
{
    return !root.isEmpty() && (folder == root || folder.startsWith(root + u'/'));
}

QList<DownloadRegistry::Entry> DownloadRegistry::read() const
{
    QList<Entry> entries;
    const std::optional<QByteArray> text = registryReadText(m_file);
    if (!text || text->isEmpty())
        return entries;
    rapidjson::Document document;
    // Iterative: a deeply nested hostile file must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text->constData(), size_t(text->size()));
    if (document.HasParseError() || !document.IsArray()) {
        diagnosticLog(QStringLiteral("Download registry: not a JSON array, ignored"), m_file);
        return entries;
    }
    QSet<QUuid> guids;
    QSet<QString> files;
    RegistrySkips skips;
    int index = 0;
    for (const auto& value : document.GetArray()) {
        // Counts skipped elements as well, so the number in the log is the element's position in
        // the array, from 0.
        const int at = index++;
        // The cap counts accepted entries, so a skipped one takes no place. Once it is reached,
        // the rest are only counted, without the file system calls of the checks below.
        if (entries.size() >= MaxEntries) {
            skips.overCap();
            continue;
        }
        if (!value.IsObject()) {
            skips.skip(at, QStringLiteral("not an object"));
            continue;
        }
        bool ok = true;
        Entry entry;
        entry.guid = QUuid::fromString(registryText(value, "guid", &ok));
        // Strict mode turns a malformed address into an invalid QUrl, which isDownloadUrl refuses
        // below, instead of repairing it.
        entry.url = QUrl(registryText(value, "url", &ok), QUrl::StrictMode);
        entry.file = registryText(value, "file", &ok);
        entry.bytesDone = registryCount(value, "bytesDone", &ok);
        entry.total = registryCount(value, "total", &ok);
        entry.etag = registryBytes(value, "etag", &ok);
        entry.lastModified = registryBytes(value, "lastModified", &ok);
        entry.identity = registryIdentity(value, &ok);
        const QByteArray state = registryBytes(value, "state", &ok);
        entry.completed = state == "completed";
        // The state needs its own test: completed is false for an unknown word too, which would
        // otherwise pass as a running download.
        if (!ok || (state != "running" && state != "completed")) {
            skips.skip(at, QStringLiteral("missing or mistyped members"));
            continue;
        }
        // Text that is no GUID parses to the null one. Of two entries with the same GUID the first
        // is kept.
        if (entry.guid.isNull() || guids.contains(entry.guid)) {
            skips.skip(at, QStringLiteral("no GUID or a repeated one"));
            continue;
        }
        if (!isDownloadUrl(entry.url)) {
            skips.skip(at, QStringLiteral("not an http or https address"));
            continue;
        }
        if (!isAllowedFile(entry.file) || files.contains(entry.file)) {
            skips.skip(at, QStringLiteral("file outside the app's folders, or repeated: ") + entry.file);
            continue;
        }
        if (!isSafeValidator(entry.etag) || !isSafeValidator(entry.lastModified)) {
            skips.skip(at, QStringLiteral("validator with characters a header cannot carry"));
            continue;
        }
        if (!isOwnFile(entry)) {
            skips.skip(at, QStringLiteral("file not the one the download made: ") + entry.file);
            continue;
        }
        // Noted only after every check has passed, so a refused entry does not block a later good
        // one with the same GUID or file.
        guids.insert(entry.guid);
        files.insert(entry.file);
        entries.append(entry);
    }
    skips.summarize(m_file);
    return entries;
}

// A missing file passes, since nothing of another's can be overwritten then; other lstat errors do
// not. An existing file needs a recorded identity that matches, and may not be longer than a known
// total: with total 1000, a file of 400 bytes passes and one of 1200 fails. A total of 0 means the
// size is unknown and is not compared.
bool DownloadRegistry::isOwnFile(const Entry& entry)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(entry.file).constData(), &info) != 0)
        return errno == ENOENT;
    return entry.identity && *entry.identity == identityOf(info) && (entry.total <= 0 || info.st_size <= entry.total);
}

DownloadRegistry::FileIdentity DownloadRegistry::identityOf(const struct stat& info)
{
    return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
}

bool DownloadRegistry::write(const QList<Entry>& entries) const
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const Entry& entry : entries) {
        const QByteArray guid = entry.guid.toString(QUuid::WithoutBraces).toLatin1();
        // Fully encoded, so that the strict parsing in read() accepts the address again.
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
        // Both members or neither, as registryIdentity demands.
        if (entry.identity) {
            writer.Key("device");
            writer.Uint64(entry.identity->device);
            writer.Key("inode");
            writer.Uint64(entry.identity->inode);
        }
        writer.EndObject();
    }
    writer.EndArray();

    // Written into a file of its own, made here and now (a name planted beside the registry is
    // never opened), and renamed over; without a sync to disk: a sync here would wait for the
    // downloads' own bytes to reach the disk, several times per transfer.
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    // In the registry's own folder because rename cannot cross file systems. mkostemp writes the
    // name it chose over the X's in this buffer, which is why the rename and the unlink below use
    // it.
    QByteArray temporary = QFile::encodeName(m_file) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    bool written = fd >= 0;
    const char* data = buffer.GetString();
    std::size_t left = buffer.GetSize();
    // A write may take only part of the data, so the loop moves on by what was taken. A result of
    // 0 counts as failure, or the loop could go round forever.
    while (written && left > 0) {
        const ssize_t done = ::write(fd, data, left);
        if (done < 0 && errno == EINTR)
            continue;
        written = done > 0;
        if (written) {
            data += done;
            left -= std::size_t(done);
        }
    }
    // Closed after a failed write too, and checked because some file systems report a write error
    // only at this point.
    if (fd >= 0 && ::close(fd) != 0)
        written = false;
    // The rename is tried only when everything was written and closed, so a partial file never
    // replaces the last good registry. On failure the temporary file is removed, if one was made
    // at all.
    if (!written || std::rename(temporary.constData(), QFile::encodeName(m_file).constData()) != 0) {
        if (fd >= 0)
            ::unlink(temporary.constData());
        diagnosticLog(QStringLiteral("Download registry: could not be written"), m_file);
        return false;
    }
    return true;
}

} // namespace Corvane::Platform
