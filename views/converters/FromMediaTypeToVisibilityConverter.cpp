/*
 * Passes Visibility::Value to the media type mapping as the type for its three outputs.
 */
#include "views/converters/FromMediaTypeToVisibilityConverter.h"

namespace Corvane::Views {

FromMediaTypeToVisibilityConverter::FromMediaTypeToVisibilityConverter(QObject* parent)
    : FromMediaTypeToValueConverter(QMetaType::fromType<Visibility::Value>(), parent)
{
}

} // namespace Corvane::Views
