/*
 * Compares two downloader states, held as plain ints so that markup can set them as numbers. The
 * static accessors take and return the enumeration and cast at the border, while the setters and
 * TriggerStateCheck work on the ints. A changed value is stored, checked and then signalled, in
 * that order.
 */
#include "views/triggers/DownloaderStateDataTrigger.h"

#include <QVariant>

namespace Corvane::Views {

DownloaderStateDataTrigger::DownloaderStateDataTrigger(QObject* parent)
    : StateTriggerBase(parent)
{
}

void DownloaderStateDataTrigger::SetDataValue(int value)
{
    // Setting the value it already has neither evaluates nor signals.
    if (value == m_dataValue)
        return;
    m_dataValue = value;
    TriggerStateCheck(this, m_dataValue, m_triggerValue);
    Q_EMIT dataValueChanged();
}

void DownloaderStateDataTrigger::SetTriggerValue(int value)
{
    if (value == m_triggerValue)
        return;
    m_triggerValue = value;
    TriggerStateCheck(this, m_dataValue, m_triggerValue);
    Q_EMIT triggerValueChanged();
}

Common::ShadowDownloaderState DownloaderStateDataTrigger::GetDataValue(const QObject* object)
{
    const QVariant stored = object ? object->property("dataValue") : QVariant();
    // INACTIVE stands in for a null object or a missing property. A stored number is cast as it
    // is, without a check that it names a state.
    return stored.isValid() ? static_cast<Common::ShadowDownloaderState>(stored.toInt()) : Common::ShadowDownloaderState::INACTIVE;
}

void DownloaderStateDataTrigger::SetDataValue(QObject* object, Common::ShadowDownloaderState value)
{
    // The cast picks the member setter, which evaluates. Other objects store an int as well, the
    // form that GetDataValue reads back with toInt.
    if (auto* trigger = qobject_cast<DownloaderStateDataTrigger*>(object))
        trigger->SetDataValue(static_cast<int>(value));
    else if (object)
        object->setProperty("dataValue", QVariant::fromValue(static_cast<int>(value)));
}

Common::ShadowDownloaderState DownloaderStateDataTrigger::GetTriggerValue(const QObject* object)
{
    const QVariant stored = object ? object->property("triggerValue") : QVariant();
    return stored.isValid() ? static_cast<Common::ShadowDownloaderState>(stored.toInt()) : Common::ShadowDownloaderState::INACTIVE;
}

void DownloaderStateDataTrigger::SetTriggerValue(QObject* object, Common::ShadowDownloaderState value)
{
    if (auto* trigger = qobject_cast<DownloaderStateDataTrigger*>(object))
        trigger->SetTriggerValue(static_cast<int>(value));
    else if (object)
        object->setProperty("triggerValue", QVariant::fromValue(static_cast<int>(value)));
}

void DownloaderStateDataTrigger::TriggerStateCheck(QObject* target, int dataValue, int triggerValue)
{
    // A target of another class is ignored, since it has no state to switch.
    if (auto* trigger = qobject_cast<DownloaderStateDataTrigger*>(target))
        trigger->SetActive(dataValue == triggerValue);
}

} // namespace Corvane::Views
