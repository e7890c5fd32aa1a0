/*
 * Turns a count of seconds into text: ConverterInput decides whether the value is usable, and
 * TimeSpan does the formatting.
 */
#include "views/converters/AgeConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/TimeSpan.h"

namespace Corvane::Views {

AgeConverter::AgeConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant AgeConverter::Convert(const QVariant& value, const QVariant& ) const
{
    const auto seconds = ConverterInput::int32(value);
    // Tests for a missing number, not for zero.
    if (!seconds)
        return QString(u""_qs);
    return TimeSpan::formatMinutesSeconds(std::chrono::seconds(*seconds));
}

} // namespace Corvane::Views
