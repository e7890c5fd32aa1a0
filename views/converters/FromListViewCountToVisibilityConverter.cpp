/*
 * Turns an item count into Visible or Collapsed, so that something can be hidden while a list is
 * empty.
 */
#include "views/converters/FromListViewCountToVisibilityConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

FromListViewCountToVisibilityConverter::FromListViewCountToVisibilityConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromListViewCountToVisibilityConverter::Convert(const QVariant& value, const QVariant& ) const
{
    const auto count = ConverterInput::int32(value);
    // Zero, negative numbers and input without an integer all give Collapsed; 1 is the first
    // Visible count.
    return QVariant::fromValue(count && *count > 0 ? Visibility::Visible : Visibility::Collapsed);
}

} // namespace Corvane::Views
