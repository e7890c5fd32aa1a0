/*
 * Compares a number with two configured integers and returns the output of the first match, or a
 * fallback output. The outputs are coerced when assigned; the integers are stored as they are, but
 * announce changes through the same signal.
 */
#include "views/converters/IntToValueConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

IntToValueConverter::IntToValueConverter(QObject* parent)
    : MappingConverter(QMetaType(), parent)
{
}

IntToValueConverter::IntToValueConverter(QMetaType valueType, QObject* parent)
    : MappingConverter(valueType, parent)
{
}

void IntToValueConverter::SetValueForIntValue1(const QVariant& value)
{
    m_valueForIntValue1 = coerce(value);
    Q_EMIT outputsChanged();
}

void IntToValueConverter::SetValueForIntValue2(const QVariant& value)
{
    m_valueForIntValue2 = coerce(value);
    Q_EMIT outputsChanged();
}

void IntToValueConverter::SetValueForIntValueOther(const QVariant& value)
{
    m_valueForIntValueOther = coerce(value);
    Q_EMIT outputsChanged();
}

void IntToValueConverter::SetIntValue1(qint32 value)
{
    m_intValue1 = value;
    Q_EMIT outputsChanged();
}

void IntToValueConverter::SetIntValue2(qint32 value)
{
    m_intValue2 = value;
    Q_EMIT outputsChanged();
}

QVariant IntToValueConverter::Convert(const QVariant& value, const QVariant&) const
{
    const auto number = ConverterInput::int32(value);
    if (!number)
        return QVariant();
    // With intValue1 = 1 and intValue2 = 2, the number 2 gives the second output and 7 the
    // fallback. If both are equal, the second output is never reached.
    if (*number == m_intValue1)
        return ValueForIntValue1();
    if (*number == m_intValue2)
        return ValueForIntValue2();
    return ValueForIntValueOther();
}

} // namespace Corvane::Views
