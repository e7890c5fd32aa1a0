/*
 * Maps a text to a visibility by whether it has any characters.
 */
#include "views/converters/EmptyToVisibleConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

EmptyToVisibleConverter::EmptyToVisibleConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant EmptyToVisibleConverter::Convert(const QVariant& value, const QVariant& ) const
{
    const auto text = ConverterInput::text(value);
    // A value of another type, such as the number 5, yields no text and is Collapsed. Nothing is
    // trimmed, so a single space is Visible.
    return QVariant::fromValue(text && !text->isEmpty() ? Visibility::Visible : Visibility::Collapsed);
}

} // namespace Corvane::Views
