/*
 * Fixes QString as the output type of the integer mapping at construction.
 */
#include "views/converters/FromIntToStringConverter.h"

namespace Corvane::Views {

FromIntToStringConverter::FromIntToStringConverter(QObject* parent)
    : IntToValueConverter(QMetaType::fromType<QString>(), parent)
{
}

} // namespace Corvane::Views
