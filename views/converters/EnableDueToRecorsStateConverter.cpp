/*
 * Answers with the Boolean true without reading the value or the parameter, so a binding's result
 * does not depend on its source.
 */
#include "views/converters/EnableDueToRecorsStateConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

EnableDueToRecorsStateConverter::EnableDueToRecorsStateConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant EnableDueToRecorsStateConverter::Convert(const QVariant& value, const QVariant& ) const
{
    Q_UNUSED(value)
    return true;
}

} // namespace Corvane::Views
