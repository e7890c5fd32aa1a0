/*
 * Compares two stored numbers and switches the state to whether they are equal. Each instance
 * setter stores its number, runs TriggerStateCheck and then emits its signal; the static setters
 * reach the same path when the object is a trigger of this class.
 */
#include "views/triggers/UnitTypeTrigger.h"

#include <QVariant>

namespace Corvane::Views {

UnitTypeTrigger::UnitTypeTrigger(QObject* parent)
    : StateTriggerBase(parent)
{
}

void UnitTypeTrigger::SetDataValue(int value)
{
    if (value == m_dataValue)
        return;
    m_dataValue = value;
    // Checked after the store and before the signal, so a handler of dataValueChanged runs when
    // the state is already decided.
    TriggerStateCheck(this, m_dataValue, m_triggerValue);
    Q_EMIT dataValueChanged();
}

void UnitTypeTrigger::SetTriggerValue(int value)
{
    if (value == m_triggerValue)
        return;
    m_triggerValue = value;
    TriggerStateCheck(this, m_dataValue, m_triggerValue);
    Q_EMIT triggerValueChanged();
}

Common::UnitType UnitTypeTrigger::GetDataValue(const QObject* object)
{
    const QVariant stored = object ? object->property("dataValue") : QVariant();
    // A null object and one without the property both read as UNKNOWN.
    return stored.isValid() ? static_cast<Common::UnitType>(stored.toInt()) : Common::UnitType::UNKNOWN;
}

void UnitTypeTrigger::SetDataValue(QObject* object, Common::UnitType value)
{
    // The typed setter is used for a trigger because it runs the check. Other objects just keep
    // the number as a property, and null is ignored.
    if (auto* trigger = qobject_cast<UnitTypeTrigger*>(object))
        trigger->SetDataValue(static_cast<int>(value));
    else if (object)
        object->setProperty("dataValue", QVariant::fromValue(static_cast<int>(value)));
}

Common::UnitType UnitTypeTrigger::GetTriggerValue(const QObject* object)
{
    const QVariant stored = object ? object->property("triggerValue") : QVariant();
    return stored.isValid() ? static_cast<Common::UnitType>(stored.toInt()) : Common::UnitType::UNKNOWN;
}

void UnitTypeTrigger::SetTriggerValue(QObject* object, Common::UnitType value)
{
    if (auto* trigger = qobject_cast<UnitTypeTrigger*>(object))
        trigger->SetTriggerValue(static_cast<int>(value));
    else if (object)
        object->setProperty("triggerValue", QVariant::fromValue(static_cast<int>(value)));
}

void UnitTypeTrigger::TriggerStateCheck(QObject* target, int dataValue, int triggerValue)
{
    if (auto* trigger = qobject_cast<UnitTypeTrigger*>(target))
        trigger->SetActive(dataValue == triggerValue);
}

} // namespace Corvane::Views
