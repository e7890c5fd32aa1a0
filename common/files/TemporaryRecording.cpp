#include "common/files/TemporaryRecording.h"

#include "common/CommonConstants.h"
#include "platform/storage/Files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <exception>

namespace Corvane::Common {

using Platform::Files;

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

// ".aac" when the first frame sync starts an ADTS frame (layer bits 00), else ".mp3":
// continuous MP3 recordings start with an ID3 tag or an MPEG audio frame.
QString extensionOf(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral(".mp3");
    const QByteArray head = file.read(kSniffBytes);
    if (head.startsWith("ID3"))
        return QStringLiteral(".mp3");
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

QString TemporaryRecording::finalName(const QString& filePath)
{
    // The rest is a station name and a time; a dot in it is part of the name, not an extension.
    const QString name = QFileInfo(filePath).fileName().mid(prefix().size());
    return (name.isEmpty() ? QStringLiteral("Recording") : name) + extensionOf(filePath);
}

bool TemporaryRecording::cleanFolder(const QString& folder)
{
    try {
        for (const QString& name : Files::listFiles(folder)) {
            const QString path = QDir(folder).filePath(name);
            if (!name.startsWith(prefix()) || QFileInfo(path).lastModified().toUTC() >= g_processStart)
                continue;
            if (isRingFile(name))
                Files::deletePermanently(path);
            else if (isUnfinishedRecording(name))
                Files::rename(path, finalName(path), Files::Collision::GenerateUniqueName);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Corvane::Common
