/*
 * Gives a visibility from whether a value is present, with the parameter choosing the direction.
 */
#include "views/converters/FromNullToVisibilityConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

FromNullToVisibilityConverter::FromNullToVisibilityConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromNullToVisibilityConverter::Convert(const QVariant& value, const QVariant& parameter) const
{
    const bool present = !ConverterInput::isAbsent(value);
    const bool direct = ConverterInput::parameterText(parameter) == u"direct";
    // Equal flags mean Visible: an absent value without "direct" is false == false, while a
    // present one is true == false and gives Collapsed.
    return QVariant::fromValue(present == direct ? Visibility::Visible : Visibility::Collapsed);
}

} // namespace Corvane::Views
