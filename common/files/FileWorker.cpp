/*
 * Reads and writes whole text files through the platform's file layer and turns its exceptions
 * into plain return values.
 */
#include "common/files/FileWorker.h"

#include "platform/storage/Files.h"

#include <QStringDecoder>

#include <exception>

namespace Corvane::Common {

using Platform::Files;

QString FileWorker::ReadFile(const QString& file)
{
    if (file.isNull())
        return QString(QLatin1String(""));
    try {
        const QByteArray bytes = Files::readWholeFile(file);
        const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
        QStringDecoder decoder(encoding);
        const QString text = decoder.decode(bytes);
        // Decoding may yield a null text, which becomes an empty one, so callers do not get null.
        return text.isNull() ? QString(QLatin1String("")) : text;
    } catch (const std::exception&) {
        return QString(QLatin1String(""));
    }
}

bool FileWorker::WriteFile(const QString& file, const QString& info)
{
    // Only null is refused; an empty, non-null text passes and leaves an empty file.
    if (file.isNull() || info.isNull())
        return false;
    try {
        Files::writeWholeFile(file, info.toUtf8());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace Corvane::Common
