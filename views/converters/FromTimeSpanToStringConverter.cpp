/*
 * Formats a time span as text and builds a span from a number of seconds, leaving both the reading
 * and the formatting to TimeSpan.
 */
#include "views/converters/FromTimeSpanToStringConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/TimeSpan.h"

namespace Corvane::Views {

FromTimeSpanToStringConverter::FromTimeSpanToStringConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromTimeSpanToStringConverter::Convert(const QVariant& value, const QVariant& ) const
{
    const auto span = TimeSpan::from(value);
    // Unset, rather than a zero time, marks a value that is no span.
    return span ? QVariant(TimeSpan::formatHoursMinutesSeconds(*span)) : QVariant();
}

QVariant FromTimeSpanToStringConverter::ConvertBack(const QVariant& value, const QVariant&) const
{
    // Reads a number of seconds: 90 becomes fromSeconds(90.0), and a value that is no number
    // counts as 0.
    return QVariant::fromValue(TimeSpan::fromSeconds(value.toDouble()));
}

} // namespace Corvane::Views
