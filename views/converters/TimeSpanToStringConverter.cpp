/*
 * Formats a span as clock text, or gives an empty text.
 */
#include "views/converters/TimeSpanToStringConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/TimeSpan.h"

namespace Corvane::Views {

TimeSpanToStringConverter::TimeSpanToStringConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant TimeSpanToStringConverter::Convert(const QVariant& value, const QVariant& ) const
{
    const auto span = TimeSpan::from(value);
    // The sign is tested here because formatHoursMinutesSeconds drops it: minus 5 seconds would
    // read "00:00:05".
    if (!span || span->count() < 0)
        return QString(u""_qs);
    return TimeSpan::formatHoursMinutesSeconds(*span);
}

} // namespace Corvane::Views
