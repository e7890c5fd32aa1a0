/*
 * Compares two player states, held as plain integers, and switches a state when they match. The
 * member setters serve markup and take numbers; the static accessors serve code and take the
 * enumeration. Both ways end in the same check when the object is a trigger of this class, and the
 * check runs before the change signal.
 */
#include "views/triggers/PlaybackStateDataTrigger.h"

#include <QVariant>

namespace Corvane::Views {

PlaybackStateDataTrigger::PlaybackStateDataTrigger(QObject* parent)
    : StateTriggerBase(parent)
{
}

void PlaybackStateDataTrigger::SetDataValue(int value)
{
    // Writing STOPPED to a new trigger returns here, so it stays inactive although both sides
    // match. Leaving STOPPED and coming back activates it.
    if (value == m_dataValue)
        return;
    m_dataValue = value;
    TriggerStateCheck(this, m_dataValue, m_triggerValue);
    Q_EMIT dataValueChanged();
}

void PlaybackStateDataTrigger::SetTriggerValue(int value)
{
    if (value == m_triggerValue)
        return;
    m_triggerValue = value;
    TriggerStateCheck(this, m_dataValue, m_triggerValue);
    Q_EMIT triggerValueChanged();
}

Common::ShadowPlayerState PlaybackStateDataTrigger::GetDataValue(const QObject* object)
{
    // Null objects and objects without the property read as STOPPED, the same as a new trigger.
    const QVariant stored = object ? object->property("dataValue") : QVariant();
    return stored.isValid() ? static_cast<Common::ShadowPlayerState>(stored.toInt()) : Common::ShadowPlayerState::STOPPED;
}

void PlaybackStateDataTrigger::SetDataValue(QObject* object, Common::ShadowPlayerState value)
{
    // On a foreign object the state is stored as an int, the form that GetDataValue reads back
    // with toInt.
    if (auto* trigger = qobject_cast<PlaybackStateDataTrigger*>(object))
        trigger->SetDataValue(static_cast<int>(value));
    else if (object)
        object->setProperty("dataValue", QVariant::fromValue(static_cast<int>(value)));
}

Common::ShadowPlayerState PlaybackStateDataTrigger::GetTriggerValue(const QObject* object)
{
    const QVariant stored = object ? object->property("triggerValue") : QVariant();
    return stored.isValid() ? static_cast<Common::ShadowPlayerState>(stored.toInt()) : Common::ShadowPlayerState::STOPPED;
}

void PlaybackStateDataTrigger::SetTriggerValue(QObject* object, Common::ShadowPlayerState value)
{
    if (auto* trigger = qobject_cast<PlaybackStateDataTrigger*>(object))
        trigger->SetTriggerValue(static_cast<int>(value));
    else if (object)
        object->setProperty("triggerValue", QVariant::fromValue(static_cast<int>(value)));
}

void PlaybackStateDataTrigger::TriggerStateCheck(QObject* target, int dataValue, int triggerValue)
{
    // Needed to reach SetActive from a plain QObject; a target of another class is left alone.
    if (auto* trigger = qobject_cast<PlaybackStateDataTrigger*>(target))
        trigger->SetActive(dataValue == triggerValue);
}

} // namespace Corvane::Views
