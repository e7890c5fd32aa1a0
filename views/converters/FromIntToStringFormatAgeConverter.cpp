/*
 * Adds no behaviour to the age conversion; the constructor only forwards the parent.
 */
#include "views/converters/FromIntToStringFormatAgeConverter.h"

namespace Corvane::Views {

FromIntToStringFormatAgeConverter::FromIntToStringFormatAgeConverter(QObject* parent)
    : AgeConverter(parent)
{
}

} // namespace Corvane::Views
