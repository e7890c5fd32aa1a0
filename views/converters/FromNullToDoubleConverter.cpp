/*
 * Fixes double as the output type of the null mapping at construction.
 */
#include "views/converters/FromNullToDoubleConverter.h"

namespace Corvane::Views {

FromNullToDoubleConverter::FromNullToDoubleConverter(QObject* parent)
    : NullToValueConverter(QMetaType::fromType<double>(), parent)
{
}

} // namespace Corvane::Views
