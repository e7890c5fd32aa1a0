/*
 * Turns an item count into Visible or Collapsed against a fixed limit, ignoring the parameter.
 */
#include "views/converters/FromItemsCountInBlockToVisibilityConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

FromItemsCountInBlockToVisibilityConverter::FromItemsCountInBlockToVisibilityConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromItemsCountInBlockToVisibilityConverter::Convert(const QVariant& value, const QVariant& ) const
{
    const auto count = ConverterInput::int32(value);
    // The limit is exclusive, so 150 gives Collapsed and 151 Visible; an empty result is tested
    // before it is read.
    return QVariant::fromValue(count && *count > 150 ? Visibility::Visible : Visibility::Collapsed);
}

} // namespace Corvane::Views
