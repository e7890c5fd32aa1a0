/*
 * Passes the visibility type to the base constructor as output type; the rest is inherited.
 */
#include "views/converters/FromStringToVisibilityConverter.h"

namespace Corvane::Views {

FromStringToVisibilityConverter::FromStringToVisibilityConverter(QObject* parent)
    : StringToValueConverter(QMetaType::fromType<Visibility::Value>(), parent)
{
}

} // namespace Corvane::Views
