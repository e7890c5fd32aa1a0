/*
 * Chooses between two outputs by whether the input has any text, with a flag that swaps them. The
 * setters coerce and store, and Convert reads through the getters, so results pass through output.
 */
#include "views/converters/StringNullOrEmptyToValueConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

StringNullOrEmptyToValueConverter::StringNullOrEmptyToValueConverter(QObject* parent)
    : MappingConverter(QMetaType(), parent)
{
}

StringNullOrEmptyToValueConverter::StringNullOrEmptyToValueConverter(QMetaType valueType, QObject* parent)
    : MappingConverter(valueType, parent)
{
}

void StringNullOrEmptyToValueConverter::SetValueForIsNullOrEmpty(const QVariant& value)
{
    m_valueForIsNullOrEmpty = coerce(value);
    Q_EMIT outputsChanged();
}

void StringNullOrEmptyToValueConverter::SetValueForNotNullOrEmpty(const QVariant& value)
{
    m_valueForNotNullOrEmpty = coerce(value);
    Q_EMIT outputsChanged();
}

void StringNullOrEmptyToValueConverter::SetIsReverse(bool value)
{
    m_isReverse = value;
    Q_EMIT outputsChanged();
}

QVariant StringNullOrEmptyToValueConverter::Convert(const QVariant& value, const QVariant&) const
{
    const auto text = ConverterInput::text(value);
    // The null test comes first because text may hold nothing to dereference. A text of spaces is
    // not empty.
    const bool empty = !text || text->isEmpty();
    // The inequality works as an exclusive or: an empty text with isReverse set compares true with
    // true, so valueForNotNullOrEmpty is returned.
    return empty != m_isReverse ? ValueForIsNullOrEmpty() : ValueForNotNullOrEmpty();
}

} // namespace Corvane::Views
