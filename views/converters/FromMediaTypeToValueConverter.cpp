/*
 * Maps the numbers 0, 1 and 2 to three configurable outputs. The setters pass each value through
 * coerce before storing it, and Convert answers through the getters, so a binding and a direct
 * property read give the same result.
 */
#include "views/converters/FromMediaTypeToValueConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

FromMediaTypeToValueConverter::FromMediaTypeToValueConverter(QObject* parent)
    : MappingConverter(QMetaType(), parent)
{
}

FromMediaTypeToValueConverter::FromMediaTypeToValueConverter(QMetaType valueType, QObject* parent)
    : MappingConverter(valueType, parent)
{
}

void FromMediaTypeToValueConverter::SetValueForUnknownType(const QVariant& value)
{
    m_valueForUnknownType = coerce(value);
    // Emitted on every write, even when the stored value stays the same.
    Q_EMIT outputsChanged();
}

void FromMediaTypeToValueConverter::SetValueForAudioType(const QVariant& value)
{
    m_valueForAudioType = coerce(value);
    Q_EMIT outputsChanged();
}

void FromMediaTypeToValueConverter::SetValueForVideoType(const QVariant& value)
{
    m_valueForVideoType = coerce(value);
    Q_EMIT outputsChanged();
}

QVariant FromMediaTypeToValueConverter::Convert(const QVariant& value, const QVariant&) const
{
    const auto number = ConverterInput::int32(value);
    // The switch dereferences the number, so empty input has to leave first.
    if (!number)
        return QVariant();
    switch (*number) {
    case 0:
        return ValueForUnknownType();
    case 1:
        return ValueForAudioType();
    case 2:
        return ValueForVideoType();
    default:
        return QVariant();
    }
}

} // namespace Corvane::Views
