/*
 * Keeps one output for each of four unit types and selects among them by number. Setters coerce
 * and store, then announce the change; Convert() goes back through the getters, so defaults for
 * unassigned outputs apply there as well.
 */
#include "views/converters/FromUnitTypeToValueConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

FromUnitTypeToValueConverter::FromUnitTypeToValueConverter(QObject* parent)
    : MappingConverter(QMetaType(), parent)
{
}

// Lets a derived converter fix the type to which its outputs are coerced.
FromUnitTypeToValueConverter::FromUnitTypeToValueConverter(QMetaType valueType, QObject* parent)
    : MappingConverter(valueType, parent)
{
}

void FromUnitTypeToValueConverter::SetValueForUnknownType(const QVariant& value)
{
    // Assigning an invalid value clears the output. Storing comes before the signal so that
    // listeners read the new value.
    m_valueForUnknownType = coerce(value);
    Q_EMIT outputsChanged();
}

void FromUnitTypeToValueConverter::SetValueForRadioType(const QVariant& value)
{
    m_valueForRadioType = coerce(value);
    Q_EMIT outputsChanged();
}

void FromUnitTypeToValueConverter::SetValueForEpisodeType(const QVariant& value)
{
    m_valueForEpisodeType = coerce(value);
    Q_EMIT outputsChanged();
}

void FromUnitTypeToValueConverter::SetValueForLocalType(const QVariant& value)
{
    m_valueForLocalType = coerce(value);
    Q_EMIT outputsChanged();
}

QVariant FromUnitTypeToValueConverter::Convert(const QVariant& value, const QVariant&) const
{
    const auto number = ConverterInput::int32(value);
    if (!number)
        return QVariant();
    // For example, 2 returns ValueForEpisodeType(); 4 or -1 matches no case and gives an invalid
    // QVariant, whatever the output type.
    switch (*number) {
    case 0:
        return ValueForUnknownType();
    case 1:
        return ValueForRadioType();
    case 2:
        return ValueForEpisodeType();
    case 3:
        return ValueForLocalType();
    default:
        return QVariant();
    }
}

} // namespace Corvane::Views
