/*
 * Compares a controller state with a configured one and returns one of two configured outputs.
 * Setters pass outputs through coerce() before storing them, and all properties share one change
 * signal. Convert() checks the type, then hands over to ConvertControllerState(), which the number
 * form for markup also uses.
 */
#include "views/converters/FromControllerStateToValueConverter.h"

#include "views/converters/ConverterInput.h"

namespace Corvane::Views {

// An invalid metatype names no output type; a subclass gives its own through the protected
// constructor.
FromControllerStateToValueConverter::FromControllerStateToValueConverter(QObject* parent)
    : MappingConverter(QMetaType(), parent)
{
}

FromControllerStateToValueConverter::FromControllerStateToValueConverter(QMetaType valueType, QObject* parent)
    : MappingConverter(valueType, parent)
{
}

void FromControllerStateToValueConverter::SetValueForControllerState(const QVariant& value)
{
    m_valueForControllerState = coerce(value);
    Q_EMIT outputsChanged();
}

void FromControllerStateToValueConverter::SetValueForOther(const QVariant& value)
{
    m_valueForOther = coerce(value);
    Q_EMIT outputsChanged();
}

void FromControllerStateToValueConverter::SetControllerState(qint32 value)
{
    m_controllerState = value;
    // Emitted after the assignment, so handlers read the new state, and also when the same number
    // is written again.
    Q_EMIT outputsChanged();
}

QVariant FromControllerStateToValueConverter::Convert(const QVariant& value, const QVariant&) const
{
    const auto state = ConverterInput::exactly<Common::ControllerState>(value);
    if (!state)
        return QVariant();
    return ConvertControllerState(*state);
}

QVariant FromControllerStateToValueConverter::ConvertControllerState(Common::ControllerState state) const
{
    return state == ControllerState() ? ValueForControllerState() : ValueForOther();
}

} // namespace Corvane::Views
