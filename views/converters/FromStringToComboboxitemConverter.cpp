/*
 * Hands values through untouched in both directions, ignoring the parameter and checking no type.
 */
#include "views/converters/FromStringToComboboxitemConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

FromStringToComboboxitemConverter::FromStringToComboboxitemConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromStringToComboboxitemConverter::Convert(const QVariant& value, const QVariant& ) const
{
    return value;
}

// An invalid value stays invalid here too, so a round trip gives back what went in.
QVariant FromStringToComboboxitemConverter::ConvertBack(const QVariant& value, const QVariant&) const
{
    return value;
}

} // namespace Corvane::Views
