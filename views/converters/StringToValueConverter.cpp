/*
 * Compares the input text with a stored string and picks one of two outputs. The setters store and
 * emit outputsChanged; Convert only reads that state.
 */
#include "views/converters/StringToValueConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

StringToValueConverter::StringToValueConverter(QObject* parent)
    : MappingConverter(QMetaType(), parent)
{
}

StringToValueConverter::StringToValueConverter(QMetaType valueType, QObject* parent)
    : MappingConverter(valueType, parent)
{
}

void StringToValueConverter::SetValueForStringValue1(const QVariant& value)
{
    m_valueForStringValue1 = coerce(value);
    Q_EMIT outputsChanged();
}

void StringToValueConverter::SetValueForStringValue2(const QVariant& value)
{
    m_valueForStringValue2 = coerce(value);
    Q_EMIT outputsChanged();
}

void StringToValueConverter::SetStringValue1(const QString& value)
{
    // Stored without coerce, which is for outputs; this is only the text compared with.
    m_stringValue1 = value;
    Q_EMIT outputsChanged();
}

void StringToValueConverter::SetStringValue2(const QString& value)
{
    m_stringValue2 = value;
    Q_EMIT outputsChanged();
}

QVariant StringToValueConverter::Convert(const QVariant& value, const QVariant&) const
{
    const auto text = ConverterInput::text(value);
    // This result bypasses output, so even a subclass with a fixed type gets an invalid variant
    // here, not a value of its type.
    if (!text)
        return QVariant();
    // stringValue1 starts empty, so until it is set an empty text gives valueForStringValue1 and
    // other text valueForStringValue2.
    return *text == m_stringValue1 ? ValueForStringValue1() : ValueForStringValue2();
}

} // namespace Corvane::Views
