/*
 * Shows an element only while a status text is "recording".
 */
#include "views/converters/RecordStateConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

RecordStateConverter::RecordStateConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant RecordStateConverter::Convert(const QVariant& value, const QVariant& ) const
{
    const auto text = ConverterInput::text(value);
    // The presence test must come before the dereference. The match is case-sensitive, so
    // "Recording" gives Collapsed.
    return QVariant::fromValue(text && *text == u"recording" ? Visibility::Visible : Visibility::Collapsed);
}

} // namespace Corvane::Views
