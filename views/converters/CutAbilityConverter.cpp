/*
 * Answers each input with the same constant text, so a binding gets a valid QVariant and not an
 * unset one.
 */
#include "views/converters/CutAbilityConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

CutAbilityConverter::CutAbilityConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant CutAbilityConverter::Convert(const QVariant& value, const QVariant& ) const
{
    Q_UNUSED(value)
    return QString(u""_qs);
}

} // namespace Corvane::Views
