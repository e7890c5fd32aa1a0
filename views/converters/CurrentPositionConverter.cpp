/*
 * Turns a time span into display text, leaving both the reading and the formatting to TimeSpan.
 */
#include "views/converters/CurrentPositionConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/TimeSpan.h"

namespace Corvane::Views {

CurrentPositionConverter::CurrentPositionConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant CurrentPositionConverter::Convert(const QVariant& value, const QVariant& ) const
{
    const auto span = TimeSpan::from(value);
    // The span is dereferenced only if from() found one.
    return span ? TimeSpan::formatHoursMinutesSeconds(*span) : QString(u""_qs);
}

} // namespace Corvane::Views
