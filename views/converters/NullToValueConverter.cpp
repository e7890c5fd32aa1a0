/*
 * Picks one of two stored outputs by whether the input counts as absent. The setters coerce on
 * assignment, and Convert reads through the getters, so each result has also passed through
 * output.
 */
#include "views/converters/NullToValueConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

NullToValueConverter::NullToValueConverter(QObject* parent)
    : MappingConverter(QMetaType(), parent)
{
}

NullToValueConverter::NullToValueConverter(QMetaType valueType, QObject* parent)
    : MappingConverter(valueType, parent)
{
}

void NullToValueConverter::SetValueForNull(const QVariant& value)
{
    m_valueForNull = coerce(value);
    // Emitted on each assignment, even when the new value equals the old.
    Q_EMIT outputsChanged();
}

void NullToValueConverter::SetValueForNotNull(const QVariant& value)
{
    m_valueForNotNull = coerce(value);
    Q_EMIT outputsChanged();
}

QVariant NullToValueConverter::Convert(const QVariant& value, const QVariant&) const
{
    return ConverterInput::isAbsent(value) ? ValueForNull() : ValueForNotNull();
}

} // namespace Corvane::Views
