/*
 * Fixes the output type of the inherited Boolean conversion to Visibility::Value and adds nothing
 * else.
 */
#include "views/converters/FromBoolToVisibilityConverter.h"

namespace Corvane::Views {

FromBoolToVisibilityConverter::FromBoolToVisibilityConverter(QObject* parent)
    : BoolToValueConverter(QMetaType::fromType<Visibility::Value>(), parent)
{
}

} // namespace Corvane::Views
