/*
 * Gives one of two outputs according to which of two number lists holds the input. The lists are
 * stored as they come, while the outputs are coerced on writing; one signal covers changes to all
 * four.
 */
#include "views/converters/FromRangeToValueConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

FromRangeToValueConverter::FromRangeToValueConverter(QObject* parent)
    : MappingConverter(QMetaType(), parent)
{
}

FromRangeToValueConverter::FromRangeToValueConverter(QMetaType valueType, QObject* parent)
    : MappingConverter(valueType, parent)
{
}

void FromRangeToValueConverter::SetValueForFirstRange(const QVariant& value)
{
    m_valueForFirstRange = coerce(value);
    Q_EMIT outputsChanged();
}

void FromRangeToValueConverter::SetValueForSecondRange(const QVariant& value)
{
    m_valueForSecondRange = coerce(value);
    Q_EMIT outputsChanged();
}

void FromRangeToValueConverter::SetFirstRange(const QVariantList& value)
{
    m_firstRange = value;
    Q_EMIT outputsChanged();
}

void FromRangeToValueConverter::SetSecondRange(const QVariantList& value)
{
    m_secondRange = value;
    Q_EMIT outputsChanged();
}

QVariant FromRangeToValueConverter::Convert(const QVariant& value, const QVariant&) const
{
    // Only int and double variants pass, so text, a Boolean or an enumeration value gives unset.
    if (value.metaType().id() != QMetaType::Int && value.metaType().id() != QMetaType::Double)
        return QVariant();
    const auto number = ConverterInput::int32(value);
    if (!number)
        return QVariant();
    const auto contains = [&](const QVariantList& range) {
        for (const QVariant& entry : range) {
            // Each entry is converted on every call; one that yields no integer cannot match,
            // because number is known to be set here.
            if (ConverterInput::int32(entry) == number)
                return true;
        }
        return false;
    };
    // The order decides overlaps: with lists 1, 2 and 2, 3 the input 2 gives the first output and
    // 3 the second.
    if (contains(m_firstRange))
        return ValueForFirstRange();
    if (contains(m_secondRange))
        return ValueForSecondRange();
    return QVariant();
}

} // namespace Corvane::Views
