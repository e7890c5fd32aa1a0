/*
 * Gives Visible for one media type number and Collapsed for everything else, with no configurable
 * outputs.
 */
#include "views/converters/FromMediaTypeToVideoContainerVisibilityConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

FromMediaTypeToVideoContainerVisibilityConverter::FromMediaTypeToVideoContainerVisibilityConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromMediaTypeToVideoContainerVisibilityConverter::Convert(const QVariant& value, const QVariant& ) const
{
    const auto type = ConverterInput::int32(value);
    // An empty optional never equals 2, so input without an integer gives Collapsed and needs no
    // test of its own.
    return QVariant::fromValue(type == 2 ? Visibility::Visible : Visibility::Collapsed);
}

} // namespace Corvane::Views
