/*
 * Inherits the integer conversion and only fixes its output type to bool.
 */
#include "views/converters/FromIntToBooleanConverter.h"

namespace Corvane::Views {

FromIntToBooleanConverter::FromIntToBooleanConverter(QObject* parent)
    : IntToValueConverter(QMetaType::fromType<bool>(), parent)
{
}

} // namespace Corvane::Views
