/*
 * Turns a Boolean into a visibility and answers other types with a text.
 */
#include "views/converters/ListVisibilityConverter.h"

#include "views/converters/ConverterInput.h"
#include "views/converters/Visibility.h"

namespace Corvane::Views {

ListVisibilityConverter::ListVisibilityConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant ListVisibilityConverter::Convert(const QVariant& value, const QVariant& ) const
{
    // Tests the stored type because toBool() would also accept numbers and texts; the number 1
    // therefore does not count as true.
    if (value.metaType().id() != QMetaType::Bool)
        return QString(u""_qs);
    return QVariant::fromValue(value.toBool() ? Visibility::Visible : Visibility::Collapsed);
}

} // namespace Corvane::Views
