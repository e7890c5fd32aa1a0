/*
 * Hands Visibility::Value to the integer mapping as its output type at construction.
 */
#include "views/converters/FromIntToVisibilityConverter.h"

namespace Corvane::Views {

FromIntToVisibilityConverter::FromIntToVisibilityConverter(QObject* parent)
    : IntToValueConverter(QMetaType::fromType<Visibility::Value>(), parent)
{
}

} // namespace Corvane::Views
