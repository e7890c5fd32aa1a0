/*
 * Passes the visibility type to the base constructor; the conversion itself is inherited.
 */
#include "views/converters/FromStringNullOrEmptyToVisibilityConverter.h"

namespace Corvane::Views {

FromStringNullOrEmptyToVisibilityConverter::FromStringNullOrEmptyToVisibilityConverter(QObject* parent)
    : StringNullOrEmptyToValueConverter(QMetaType::fromType<Visibility::Value>(), parent)
{
}

} // namespace Corvane::Views
