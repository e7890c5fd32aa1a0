/*
 * Shows an icon for a fixed set of recorder state codes.
 */
#include "views/converters/RadioRecordingIconVisibilityConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

RadioRecordingIconVisibilityConverter::RadioRecordingIconVisibilityConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant RadioRecordingIconVisibilityConverter::Convert(const QVariant& value, const QVariant& ) const
{
    const auto state = ConverterInput::int32(value);
    // 302 is not in the list and gives Collapsed. TextDueToRecordStateConverter tests the same
    // codes, so the two agree only if edited together.
    return QVariant::fromValue(state && (*state == 301 || *state == 303 || *state == 304 || *state == 305 || *state == 306) ? Visibility::Visible : Visibility::Collapsed);
}

} // namespace Corvane::Views
