/*
 * Keeps two flags and switches the state by whether they match. A setter stores a changed flag,
 * runs TriggerStateCheck and then signals; the static accessors reach the same two values by
 * property name, so they also work on objects of other classes.
 */
#include "views/triggers/BooleanDataTrigger.h"

#include <QVariant>

namespace Corvane::Views {

BooleanDataTrigger::BooleanDataTrigger(QObject* parent)
    : StateTriggerBase(parent)
{
}

void BooleanDataTrigger::SetDataValue(bool value)
{
    if (value == m_dataValue)
        return;
    m_dataValue = value;
    // With the trigger flag at false, setting the data to true passes false to SetActive, and
    // setting it back to false passes true.
    TriggerStateCheck(this, m_dataValue, m_triggerValue);
    Q_EMIT dataValueChanged();
}

void BooleanDataTrigger::SetTriggerValue(bool value)
{
    if (value == m_triggerValue)
        return;
    m_triggerValue = value;
    TriggerStateCheck(this, m_dataValue, m_triggerValue);
    Q_EMIT triggerValueChanged();
}

bool BooleanDataTrigger::GetDataValue(const QObject* object)
{
    // A null object and an object without the property both read as false.
    const QVariant stored = object ? object->property("dataValue") : QVariant();
    return stored.isValid() ? stored.toBool() : false;
}

void BooleanDataTrigger::SetDataValue(QObject* object, bool value)
{
    // A trigger goes through its own setter and so is evaluated; another object just gets the
    // property value.
    if (auto* trigger = qobject_cast<BooleanDataTrigger*>(object))
        trigger->SetDataValue(value);
    else if (object)
        object->setProperty("dataValue", QVariant::fromValue(value));
}

bool BooleanDataTrigger::GetTriggerValue(const QObject* object)
{
    const QVariant stored = object ? object->property("triggerValue") : QVariant();
    return stored.isValid() ? stored.toBool() : false;
}

void BooleanDataTrigger::SetTriggerValue(QObject* object, bool value)
{
    if (auto* trigger = qobject_cast<BooleanDataTrigger*>(object))
        trigger->SetTriggerValue(value);
    else if (object)
        object->setProperty("triggerValue", QVariant::fromValue(value));
}

void BooleanDataTrigger::TriggerStateCheck(QObject* target, bool dataValue, bool triggerValue)
{
    if (auto* trigger = qobject_cast<BooleanDataTrigger*>(target))
        trigger->SetActive(dataValue == triggerValue);
}

} // namespace Corvane::Views
