/*
 * Maps a boolean to one of two settable values and back. Both setters pass their value through
 * coerce, and ConvertBack does the same with its input, so the comparison is between values
 * treated alike.
 */
#include "views/converters/BoolToValueConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

BoolToValueConverter::BoolToValueConverter(QObject* parent)
    : MappingConverter(QMetaType(), parent)
{
}

BoolToValueConverter::BoolToValueConverter(QMetaType valueType, QObject* parent)
    : MappingConverter(valueType, parent)
{
}

void BoolToValueConverter::SetValueForTrue(const QVariant& value)
{
    m_valueForTrue = coerce(value);
    Q_EMIT outputsChanged();
}

void BoolToValueConverter::SetValueForFalse(const QVariant& value)
{
    m_valueForFalse = coerce(value);
    Q_EMIT outputsChanged();
}

QVariant BoolToValueConverter::Convert(const QVariant& value, const QVariant&) const
{
    if (value.metaType().id() != QMetaType::Bool)
        return QVariant();
    return value.toBool() ? ValueForTrue() : ValueForFalse();
}

QVariant BoolToValueConverter::ConvertBack(const QVariant& value, const QVariant&) const
{
    if (!value.isValid())
        return false;
    const QVariant forTrue = ValueForTrue();
    // Without a value for true there is nothing to match, so the input is left as it is.
    const QVariant same = forTrue.isValid() ? coerce(value) : value;
    // Whatever differs from the value for true gives false, not just the value for false.
    return same.isValid() && same == forTrue;
}

} // namespace Corvane::Views
