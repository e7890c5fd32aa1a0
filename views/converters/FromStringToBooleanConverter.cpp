/*
 * Passes bool to the base constructor as output type; the rest is inherited.
 */
#include "views/converters/FromStringToBooleanConverter.h"

namespace Corvane::Views {

FromStringToBooleanConverter::FromStringToBooleanConverter(QObject* parent)
    : StringToValueConverter(QMetaType::fromType<bool>(), parent)
{
}

} // namespace Corvane::Views
