/*
 * Converts a span to seconds as a double and back, leaving parsing and rounding to TimeSpan.
 */
#include "views/converters/PositionConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/TimeSpan.h"

namespace Corvane::Views {

PositionConverter::PositionConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant PositionConverter::Convert(const QVariant& value, const QVariant& ) const
{
    if (!value.isValid())
        return 0.0;
    const auto span = TimeSpan::from(value);
    // Text that does not parse gives 0.0, the same as a zero span.
    return span ? TimeSpan::totalSeconds(*span) : 0.0;
}

QVariant PositionConverter::ConvertBack(const QVariant& value, const QVariant&) const
{
    return QVariant::fromValue(TimeSpan::fromSeconds(value.toDouble()));
}

} // namespace Corvane::Views
