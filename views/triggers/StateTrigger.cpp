/*
 * Passes an activity set from outside on to the base, so `active` has switched before
 * isActiveChanged goes out.
 */
#include "views/triggers/StateTrigger.h"

namespace Corvane::Views {

StateTrigger::StateTrigger(QObject* parent)
    : StateTriggerBase(parent)
{
}

void StateTrigger::SetIsActive(bool value)
{
    if (value == m_isActive)
        return;
    m_isActive = value;
    SetActive(value);
    Q_EMIT isActiveChanged();
}

} // namespace Corvane::Views
