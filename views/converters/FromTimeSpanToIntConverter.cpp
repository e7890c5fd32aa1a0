/*
 * Turns a time span into its total seconds and a number of seconds back into a span, with TimeSpan
 * doing the reading and the arithmetic.
 */
#include "views/converters/FromTimeSpanToIntConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/TimeSpan.h"

namespace Corvane::Views {

FromTimeSpanToIntConverter::FromTimeSpanToIntConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromTimeSpanToIntConverter::Convert(const QVariant& value, const QVariant& ) const
{
    const auto span = TimeSpan::from(value);
    // A value that cannot be read as a span gives unset, not 0.
    return span ? QVariant(TimeSpan::totalSeconds(*span)) : QVariant();
}

QVariant FromTimeSpanToIntConverter::ConvertBack(const QVariant& value, const QVariant&) const
{
    return QVariant::fromValue(TimeSpan::fromSeconds(value.toDouble()));
}

} // namespace Corvane::Views
