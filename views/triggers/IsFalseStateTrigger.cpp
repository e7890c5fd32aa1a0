/*
 * Inverts a bool into the trigger's activity, which is updated before valueChanged goes out; equal
 * writes do nothing.
 */
#include "views/triggers/IsFalseStateTrigger.h"

namespace Corvane::Views {

IsFalseStateTrigger::IsFalseStateTrigger(QObject* parent)
    : TriggerValueBase(parent)
{
}

void IsFalseStateTrigger::SetValue(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    SetIsActive(!value);
    Q_EMIT valueChanged();
}

} // namespace Corvane::Views
