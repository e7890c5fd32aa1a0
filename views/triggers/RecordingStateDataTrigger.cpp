/*
 * Compares two recorder states, held as plain integers, and switches a state when they match. A
 * write through a member setter is stored, checked against the other side and then signalled. The
 * static accessors translate between the enumeration and those integers, and work on other objects
 * by property name.
 */
#include "views/triggers/RecordingStateDataTrigger.h"

#include <QVariant>

namespace Corvane::Views {

RecordingStateDataTrigger::RecordingStateDataTrigger(QObject* parent)
    : StateTriggerBase(parent)
{
}

void RecordingStateDataTrigger::SetDataValue(int value)
{
    // An equal write skips the check as well as the signal. A new trigger therefore stays inactive
    // until one side leaves STOPPED, and becomes active once both sides agree again.
    if (value == m_dataValue)
        return;
    m_dataValue = value;
    TriggerStateCheck(this, m_dataValue, m_triggerValue);
    Q_EMIT dataValueChanged();
}

void RecordingStateDataTrigger::SetTriggerValue(int value)
{
    if (value == m_triggerValue)
        return;
    m_triggerValue = value;
    TriggerStateCheck(this, m_dataValue, m_triggerValue);
    Q_EMIT triggerValueChanged();
}

Common::ShadowRecorderState RecordingStateDataTrigger::GetDataValue(const QObject* object)
{
    const QVariant stored = object ? object->property("dataValue") : QVariant();
    // STOPPED stands in for a missing object or property and matches the default of both members.
    return stored.isValid() ? static_cast<Common::ShadowRecorderState>(stored.toInt()) : Common::ShadowRecorderState::STOPPED;
}

void RecordingStateDataTrigger::SetDataValue(QObject* object, Common::ShadowRecorderState value)
{
    // A trigger goes through its setter, so the state is checked. Another object only gets the
    // number as a property, and null is ignored.
    if (auto* trigger = qobject_cast<RecordingStateDataTrigger*>(object))
        trigger->SetDataValue(static_cast<int>(value));
    else if (object)
        object->setProperty("dataValue", QVariant::fromValue(static_cast<int>(value)));
}

Common::ShadowRecorderState RecordingStateDataTrigger::GetTriggerValue(const QObject* object)
{
    const QVariant stored = object ? object->property("triggerValue") : QVariant();
    return stored.isValid() ? static_cast<Common::ShadowRecorderState>(stored.toInt()) : Common::ShadowRecorderState::STOPPED;
}

void RecordingStateDataTrigger::SetTriggerValue(QObject* object, Common::ShadowRecorderState value)
{
    if (auto* trigger = qobject_cast<RecordingStateDataTrigger*>(object))
        trigger->SetTriggerValue(static_cast<int>(value));
    else if (object)
        object->setProperty("triggerValue", QVariant::fromValue(static_cast<int>(value)));
}

void RecordingStateDataTrigger::TriggerStateCheck(QObject* target, int dataValue, int triggerValue)
{
    // The result is passed on for a mismatch too, which is what switches the trigger off again.
    if (auto* trigger = qobject_cast<RecordingStateDataTrigger*>(target))
        trigger->SetActive(dataValue == triggerValue);
}

} // namespace Corvane::Views
