/*
 * Compares two integers and switches a state when they meet. Each member setter stores its number,
 * runs the shared check and only then signals, so a handler of the signal finds `active` up to
 * date. The static accessors reach the same pair by property name on other objects.
 */
#include "views/triggers/IntegerDataTrigger.h"

#include <QVariant>

namespace Corvane::Views {

IntegerDataTrigger::IntegerDataTrigger(QObject* parent)
    : StateTriggerBase(parent)
{
}

void IntegerDataTrigger::SetDataValue(int value)
{
    // Both numbers start at 0, so writing 0 first changes nothing and the trigger stays inactive.
    // Going to 5 and back to 0 does activate it, because the second write compares 0 with 0.
    if (value == m_dataValue)
        return;
    m_dataValue = value;
    TriggerStateCheck(this, m_dataValue, m_triggerValue);
    Q_EMIT dataValueChanged();
}

void IntegerDataTrigger::SetTriggerValue(int value)
{
    if (value == m_triggerValue)
        return;
    m_triggerValue = value;
    TriggerStateCheck(this, m_dataValue, m_triggerValue);
    Q_EMIT triggerValueChanged();
}

qint32 IntegerDataTrigger::GetDataValue(const QObject* object)
{
    // A null object, or one without the property, gives an invalid variant and reads as 0.
    const QVariant stored = object ? object->property("dataValue") : QVariant();
    return stored.isValid() ? stored.toInt() : 0;
}

void IntegerDataTrigger::SetDataValue(QObject* object, qint32 value)
{
    // Other objects just keep the number as a property; null is ignored.
    if (auto* trigger = qobject_cast<IntegerDataTrigger*>(object))
        trigger->SetDataValue(value);
    else if (object)
        object->setProperty("dataValue", QVariant::fromValue(value));
}

qint32 IntegerDataTrigger::GetTriggerValue(const QObject* object)
{
    const QVariant stored = object ? object->property("triggerValue") : QVariant();
    return stored.isValid() ? stored.toInt() : 0;
}

void IntegerDataTrigger::SetTriggerValue(QObject* object, qint32 value)
{
    if (auto* trigger = qobject_cast<IntegerDataTrigger*>(object))
        trigger->SetTriggerValue(value);
    else if (object)
        object->setProperty("triggerValue", QVariant::fromValue(value));
}

void IntegerDataTrigger::TriggerStateCheck(QObject* target, int dataValue, int triggerValue)
{
    if (auto* trigger = qobject_cast<IntegerDataTrigger*>(target))
        trigger->SetActive(dataValue == triggerValue);
}

} // namespace Corvane::Views
