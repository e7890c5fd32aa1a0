/*
 * Maps a state number to a visibility, with the direction set by the parameter.
 */
#include "views/converters/FromBufferingStatusToVisibilityConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

FromBufferingStatusToVisibilityConverter::FromBufferingStatusToVisibilityConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant FromBufferingStatusToVisibilityConverter::Convert(const QVariant& value, const QVariant& parameter) const
{
    const auto state = ConverterInput::int32(value).value_or(0);
    QString mode = ConverterInput::parameterText(parameter);
    // Without this default an absent parameter would invert the result below.
    if (mode.isEmpty())
        mode = QStringLiteral("direct");
    const bool shown = state == 200 || state == 203;
    // State 200 with "direct" compares true with true and is Visible. An unreadable value counts
    // as 0, so it is Visible only when inverted.
    return QVariant::fromValue((mode == u"direct") == shown ? Visibility::Visible : Visibility::Collapsed);
}

} // namespace Corvane::Views
