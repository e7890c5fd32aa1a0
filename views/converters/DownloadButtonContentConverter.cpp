/*
 * Picks a download button's caption from a state number.
 */
#include "views/converters/DownloadButtonContentConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

DownloadButtonContentConverter::DownloadButtonContentConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant DownloadButtonContentConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // An unreadable value becomes 0, which matches neither 401 nor 402 and so ends in "Download".
    const auto state = ConverterInput::int32(value).value_or(0);
    return state == 401 || state == 402 ? QStringLiteral("Cancel") : QStringLiteral("Download");
}

} // namespace Corvane::Views
