/*
 * Holds two outputs and picks one by the number of the incoming visibility. Either setter stores
 * its value through coerce and emits the one signal that both properties share.
 */
#include "views/converters/VisibilityToValueConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

VisibilityToValueConverter::VisibilityToValueConverter(QObject* parent)
    : MappingConverter(QMetaType(), parent)
{
}

VisibilityToValueConverter::VisibilityToValueConverter(QMetaType valueType, QObject* parent)
    : MappingConverter(valueType, parent)
{
}

void VisibilityToValueConverter::SetValueForVisible(const QVariant& value)
{
    m_valueForVisible = coerce(value);
    Q_EMIT outputsChanged();
}

void VisibilityToValueConverter::SetValueForCollapsed(const QVariant& value)
{
    m_valueForCollapsed = coerce(value);
    Q_EMIT outputsChanged();
}

QVariant VisibilityToValueConverter::Convert(const QVariant& value, const QVariant&) const
{
    const auto number = ConverterInput::int32(value);
    if (!number)
        return QVariant();
    // Zero is Visible; 1 gives the collapsed output, and so does a number outside the enum such as
    // 7.
    return *number == 0 ? ValueForVisible() : ValueForCollapsed();
}

} // namespace Corvane::Views
