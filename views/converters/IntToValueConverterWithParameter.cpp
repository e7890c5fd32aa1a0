/*
 * Tests whether a number equals either of two configured integers and returns one of two outputs.
 * Assigned outputs are coerced before they are stored, and both they and the integers announce a
 * change through outputsChanged().
 */
#include "views/converters/IntToValueConverterWithParameter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

IntToValueConverterWithParameter::IntToValueConverterWithParameter(QObject* parent)
    : MappingConverter(QMetaType(), parent)
{
}

IntToValueConverterWithParameter::IntToValueConverterWithParameter(QMetaType valueType, QObject* parent)
    : MappingConverter(valueType, parent)
{
}

void IntToValueConverterWithParameter::SetValueForEquals(const QVariant& value)
{
    m_valueForEquals = coerce(value);
    Q_EMIT outputsChanged();
}

void IntToValueConverterWithParameter::SetValueForNotEquals(const QVariant& value)
{
    m_valueForNotEquals = coerce(value);
    Q_EMIT outputsChanged();
}

void IntToValueConverterWithParameter::SetValueForRule1(qint32 value)
{
    // Stored without coercion, since it is compared with the input and not returned.
    m_valueForRule1 = value;
    Q_EMIT outputsChanged();
}

void IntToValueConverterWithParameter::SetValueForRule2(qint32 value)
{
    m_valueForRule2 = value;
    Q_EMIT outputsChanged();
}

QVariant IntToValueConverterWithParameter::Convert(const QVariant& value, const QVariant&) const
{
    const auto number = ConverterInput::int32(value);
    if (!number)
        return QVariant();
    // With the rules set to 3 and 5, the number 5 gives ValueForEquals() and 4 gives
    // ValueForNotEquals(). Which of the rules matched makes no difference.
    return *number == m_valueForRule1 || *number == m_valueForRule2 ? ValueForEquals() : ValueForNotEquals();
}

} // namespace Corvane::Views
