/*
 * Translates a transfer status number into a fixed English name, keeping no state between calls.
 */
#include "views/converters/DownloadTextStateContentConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

DownloadTextStateContentConverter::DownloadTextStateContentConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant DownloadTextStateContentConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // Enumeration members and whole numbers are read alike, so 5 and 5.0 both give "Completed". An
    // unreadable value becomes 0, which has no case and takes the default.
    switch (ConverterInput::int32(value).value_or(0)) {
    case 1:
        return QStringLiteral("Downloading");
    case 2:
        return QStringLiteral("PausedByApplication");
    case 3:
        return QStringLiteral("PausedCostedNetwork");
    case 4:
        return QStringLiteral("PausedNoNetwork");
    case 5:
        return QStringLiteral("Completed");
    case 6:
        return QStringLiteral("Canceled");
    case 7:
        return QStringLiteral("Error");
    // The numbers jump from 7 to 32; 8 to 31 take the default.
    case 32:
        return QStringLiteral("PausedSystemPolicy");
    default:
        return QString(u""_qs);
    }
}

} // namespace Corvane::Views
