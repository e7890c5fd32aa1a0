#include "common/files/TemporaryRecording.h"

#include "common/CommonConstants.h"
#include "common/shoutcast/Mp3ByteDecoder.h"
#include "platform/storage/Files.h"
#include "platform/storage/StorageError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvane::Common {

using Platform::Files;
using Platform::StorageError;

namespace {

// Taken when the library loads, i.e. when the process starts.
const QDateTime g_processStart = QDateTime::currentDateTimeUtc();

constexpr qint64 kSniffBytes = 64 * 1024;

bool isGuidDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// The form the recorder writes: 8-4-4-4-12 hex digits, no braces.
bool isGuid(const QString& text)
{
    if (text.size() != 36)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != u'-' : !isGuidDigit(text[i]))
            return false;
    }
    return true;
}

// A GUID in any other form (braced, say) is no name the recorder gives: neither a ring
// file nor a recording to finish.
bool isForeignGuid(const QString& text) { return !isGuid(text) && !QUuid::fromString(text).isNull(); }

// The length of the ADTS frame whose header starts at i, 0 where none does.
qsizetype adtsFrameLength(const QByteArray& data, qsizetype i)
{
    if (i < 0 || i + 7 > data.size())
        return 0;
    const auto byte = [&](qsizetype k) { return quint8(data[i + k]); };
    if (byte(0) != 0xFF || (byte(1) & 0xF6) != 0xF0 || ((byte(2) >> 2) & 0x0F) > 12)
        return 0;
    const qsizetype length = qsizetype(byte(3) & 0x03) << 11 | qsizetype(byte(4)) << 3 | byte(5) >> 5;
    return length >= 7 ? length : 0;
}

// The length of the MPEG audio frame whose header starts at i, 0 where none does.
qsizetype mpegFrameLength(const QByteArray& data, qsizetype i)
{
    using ShoutCast::Mp3ByteDecoder;
    if (i < 0 || i + 4 > data.size())
        return 0;
    const auto byte = [&](qsizetype k) { return quint8(data[i + k]); };
    if (byte(0) != 0xFF || (byte(1) & 0xE0) != 0xE0)
        return 0;
    const int version = (byte(1) >> 3) & 0x03;
    const int layer = (byte(1) >> 1) & 0x03;
    if (version == 1 || layer == 0)
        return 0;
    const int kbps = Mp3ByteDecoder::BITRATES[version == 3 ? 0 : 1][layer][byte(2) >> 4];
    const int rate = Mp3ByteDecoder::SAMPLERATES[version][(byte(2) >> 2) & 0x03];
    if (kbps <= 0 || rate <= 0)
        return 0;
    const qsizetype padding = (byte(2) >> 1) & 0x01;
    if (layer == 3)
        return (12 * qsizetype(kbps) * 1000 / rate + padding) * 4;
    const int factor = layer == 1 && version != 3 ? 72 : 144;
    return factor * qsizetype(kbps) * 1000 / rate + padding;
}

// ".aac" or ".mp3" by the file's audio. Continuous MP3 recordings start with an ID3 tag; one
// without it, and every AAC one, starts with the stream's first block, often inside a frame,
// whose data may hold a sync pattern of the other format. So the first frame that a frame of
// the same format follows back to back decides, and only without one the first sync pattern.
QString extensionOf(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral(".mp3");
    const QByteArray head = file.read(kSniffBytes);
    if (head.startsWith("ID3"))
        return QStringLiteral(".mp3");
    for (qsizetype i = 0; i + 1 < head.size(); ++i) {
        if (const qsizetype length = adtsFrameLength(head, i); length > 0 && adtsFrameLength(head, i + length) > 0)
            return QStringLiteral(".aac");
        if (const qsizetype length = mpegFrameLength(head, i); length > 0 && mpegFrameLength(head, i + length) > 0)
            return QStringLiteral(".mp3");
    }
    for (qsizetype i = 0; i + 1 < head.size(); ++i) {
        const auto first = static_cast<unsigned char>(head[i]);
        const auto second = static_cast<unsigned char>(head[i + 1]);
        if (first == 0xFF && (second & 0xF0) == 0xF0) {
            const int layerBits = (second >> 1) & 0x03;
            return layerBits == 0 ? QStringLiteral(".aac") : QStringLiteral(".mp3");
        }
    }
    return QStringLiteral(".mp3");
}

// Empty, or an ID3v2 tag and nothing after it: what a recording holds before its first block.
bool holdsNoAudio(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size == 0)
        return true;
    const QByteArray head = file.read(10);
    if (head.size() < 10 || !head.startsWith("ID3"))
        return false;
    const auto byte = [&](int i) { return qint64(quint8(head[i])); };
    if (((byte(6) | byte(7) | byte(8) | byte(9)) & 0x80) != 0)
        return false;
    const qint64 footer = (byte(5) & 0x10) != 0 ? 10 : 0;
    return size <= 10 + (byte(6) << 21 | byte(7) << 14 | byte(8) << 7 | byte(9)) + footer;
}

// The n-th candidate of a name: "name", "name (2)", "name (3)" ..., the extension kept last.
QString variant(const QString& base, const QString& extension, int n)
{
    return n == 1 ? base + extension : base + QStringLiteral(" (%1)").arg(n) + extension;
}

// Enough for any folder a person keeps; a loop without an end would hang on a broken one.
constexpr int kMaxVariants = 100000;

// Open while the cleaning handles the file; in use when a recorder holds it.
class CleaningHold {
public:
    explicit CleaningHold(const QString& path)
        : m_descriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {
    }
    ~CleaningHold()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    CleaningHold(const CleaningHold&) = delete;
    CleaningHold& operator=(const CleaningHold&) = delete;
    bool inUse() const
    {
        return m_descriptor >= 0 && ::flock(m_descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    }

private:
    int m_descriptor;
};

enum class Renamed { Done, Taken, Failed };

// rename(2) that never replaces: RENAME_NOREPLACE, else a hard link (as exclusive) where the
// file system lacks the flag, else a look before the rename where it has no links either.
Renamed renameExclusively(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return Renamed::Done;
    if (errno == EEXIST)
        return Renamed::Taken;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return Renamed::Failed;
    if (::link(from.constData(), to.constData()) == 0) {
        if (::unlink(from.constData()) == 0)
            return Renamed::Done;
        ::unlink(to.constData());
        return Renamed::Failed;
    }
    if (errno == EEXIST)
        return Renamed::Taken;
    if (errno != EPERM && errno != ENOTSUP && errno != ENOSYS)
        return Renamed::Failed;
    struct stat taken = {};
    if (::lstat(to.constData(), &taken) == 0)
        return Renamed::Taken;
    return std::rename(from.constData(), to.constData()) == 0 ? Renamed::Done : Renamed::Failed;
}

} // namespace

QString TemporaryRecording::prefix()
{
    return QStringLiteral("~") + CommonConstants::IDLING_BASE64 + QStringLiteral("-");
}

bool TemporaryRecording::isRingFile(const QString& fileName)
{
    return fileName.startsWith(prefix()) && isGuid(fileName.mid(prefix().size()));
}

bool TemporaryRecording::isUnfinishedRecording(const QString& fileName)
{
    if (!fileName.startsWith(prefix()) || fileName.size() == prefix().size())
        return false;
    const QString rest = fileName.mid(prefix().size());
    return !isGuid(rest) && !isForeignGuid(rest);
}

QString TemporaryRecording::withoutPrefix(const QString& name)
{
    QString rest = name;
    while (rest.startsWith(prefix()))
        rest.remove(0, prefix().size());
    return rest;
}

QString TemporaryRecording::finalName(const QString& filePath)
{
    // The rest is a station name and a time; a dot in it is part of the name, not an extension.
    const QString name = withoutPrefix(QFileInfo(filePath).fileName());
    return (name.isEmpty() ? QStringLiteral("Recording") : name) + extensionOf(filePath);
}

QString TemporaryRecording::createUnfinished(const QString& folder, const QString& rest)
{
    const QString own = withoutPrefix(rest);
    const QString base = prefix() + (own.isEmpty() ? QStringLiteral("Recording") : own);
    const QDir dir(folder);
    for (int n = 1; n <= kMaxVariants; ++n) {
        const QString path = dir.absoluteFilePath(variant(base, QString(), n));
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST)
            throw StorageError(QStringLiteral("cannot create ") + path + QStringLiteral(": ")
                               + QString::fromLocal8Bit(std::strerror(errno)));
    }
    throw StorageError(QStringLiteral("no free name for ") + base + QStringLiteral(" in ") + folder);
}

QString TemporaryRecording::finish(const QString& path, const QString& baseName, const QString& extension)
{
    const QString own = withoutPrefix(baseName);
    const QString base = own.isEmpty() ? QStringLiteral("Recording") : own;
    const QDir dir = QFileInfo(path).absoluteDir();
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1; n <= kMaxVariants; ++n) {
        const QString target = dir.absoluteFilePath(variant(base, extension, n));
        switch (renameExclusively(from, QFile::encodeName(target))) {
        case Renamed::Done: return target;
        case Renamed::Taken: continue;
        case Renamed::Failed:
            throw StorageError(QStringLiteral("cannot rename ") + path + QStringLiteral(" to ") + target
                               + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    throw StorageError(QStringLiteral("no free name for ") + base + extension + QStringLiteral(" in ")
                       + dir.absolutePath());
}

bool TemporaryRecording::holdWhileWritten(int descriptor)
{
    return descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0;
}

bool TemporaryRecording::cleanFolder(const QString& folder, QStringList* finished)
{
    try {
        for (const QString& name : Files::listFiles(folder)) {
            const QString path = QDir(folder).filePath(name);
            if (!name.startsWith(prefix()) || QFileInfo(path).lastModified().toUTC() >= g_processStart)
                continue;
            // A recorder that runs beside (the app and the shell tool, say) is still writing it.
            const CleaningHold hold(path);
            if (hold.inUse())
                continue;
            if (isRingFile(name)) {
                Files::deletePermanently(path);
            } else if (isUnfinishedRecording(name)) {
                // Stopped before its first block: there is nothing to listen to.
                if (holdsNoAudio(path)) {
                    Files::deletePermanently(path);
                    continue;
                }
                const QString last = finalName(path);
                const QString done = finish(path, Files::displayName(last), Files::fileType(last));
                if (finished)
                    finished->append(done);
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Corvane::Common
