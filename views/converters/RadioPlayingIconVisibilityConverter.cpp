/*
 * Shows an icon for three player state codes and hides it for the rest.
 */
#include "views/converters/RadioPlayingIconVisibilityConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

RadioPlayingIconVisibilityConverter::RadioPlayingIconVisibilityConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant RadioPlayingIconVisibilityConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // A value without an integer becomes 0, which lies outside 201 to 203 and so gives Collapsed.
    const auto state = ConverterInput::int32(value).value_or(0);
    return QVariant::fromValue(state == 201 || state == 202 || state == 203 ? Visibility::Visible : Visibility::Collapsed);
}

} // namespace Corvane::Views
