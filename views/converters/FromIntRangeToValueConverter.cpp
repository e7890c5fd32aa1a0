/*
 * Sets the output type of the inherited range conversion to Visibility::Value and adds nothing
 * else.
 */
#include "views/converters/FromIntRangeToValueConverter.h"

namespace Corvane::Views {

FromIntRangeToValueConverter::FromIntRangeToValueConverter(QObject* parent)
    : FromRangeToValueConverter(QMetaType::fromType<Visibility::Value>(), parent)
{
}

} // namespace Corvane::Views
