/*
 * Joins a list of genres into one line of text.
 */
#include "views/converters/GenreListConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

GenreListConverter::GenreListConverter(QObject* parent)
    : ValueConverter(parent)
{
}

QVariant GenreListConverter::Convert(const QVariant& value, const QVariant& ) const
{
    if (!value.isValid())
        return QString(u""_qs);
    // "Jazz" and "Soul" give "Jazz / Soul"; an empty list gives the empty text, as no value does.
    return value.toStringList().join(QStringLiteral(" / "));
}

} // namespace Corvane::Views
