/*
 * Compares two texts and switches a state when they are the same. The member setters store, check
 * and then signal; the static accessors do the same for a trigger of this class and otherwise only
 * read or write a property of that name.
 */
#include "views/triggers/StringDataTrigger.h"

#include <QVariant>

namespace Corvane::Views {

StringDataTrigger::StringDataTrigger(QObject* parent)
    : StateTriggerBase(parent)
{
}

void StringDataTrigger::SetDataValue(const QString& value)
{
    // QString treats null and empty as equal, so nullness is compared too. Otherwise a change from
    // null to empty would be lost.
    if (value == m_dataValue && value.isNull() == m_dataValue.isNull())
        return;
    m_dataValue = value;
    TriggerStateCheck(this, m_dataValue, m_triggerValue);
    Q_EMIT dataValueChanged();
}

void StringDataTrigger::SetTriggerValue(const QString& value)
{
    if (value == m_triggerValue && value.isNull() == m_triggerValue.isNull())
        return;
    m_triggerValue = value;
    TriggerStateCheck(this, m_dataValue, m_triggerValue);
    Q_EMIT triggerValueChanged();
}

QString StringDataTrigger::GetDataValue(const QObject* object)
{
    const QVariant stored = object ? object->property("dataValue") : QVariant();
    // The fallback is the text both members start with, so a missing object or property reads like
    // a new trigger.
    return stored.isValid() ? stored.toString() : QStringLiteral("3");
}

void StringDataTrigger::SetDataValue(QObject* object, const QString& value)
{
    if (auto* trigger = qobject_cast<StringDataTrigger*>(object))
        trigger->SetDataValue(value);
    else if (object)
        object->setProperty("dataValue", QVariant::fromValue(value));
}

QString StringDataTrigger::GetTriggerValue(const QObject* object)
{
    const QVariant stored = object ? object->property("triggerValue") : QVariant();
    return stored.isValid() ? stored.toString() : QStringLiteral("3");
}

void StringDataTrigger::SetTriggerValue(QObject* object, const QString& value)
{
    // Only the cast branch leads to a check; null is ignored.
    if (auto* trigger = qobject_cast<StringDataTrigger*>(object))
        trigger->SetTriggerValue(value);
    else if (object)
        object->setProperty("triggerValue", QVariant::fromValue(value));
}

void StringDataTrigger::TriggerStateCheck(QObject* target, const QString& dataValue, const QString& triggerValue)
{
    // Null against empty is a mismatch here, while null against null activates the trigger.
    if (auto* trigger = qobject_cast<StringDataTrigger*>(target))
        trigger->SetActive(dataValue == triggerValue && dataValue.isNull() == triggerValue.isNull());
}

} // namespace Corvane::Views
