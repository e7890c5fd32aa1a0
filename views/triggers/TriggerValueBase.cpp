/*
 * Switches the state first and raises the event last, so a listener that asks finds both flags
 * updated.
 */
#include "views/triggers/TriggerValueBase.h"

namespace Corvane::Views {

TriggerValueBase::TriggerValueBase(QObject* parent)
    : StateTriggerBase(parent)
{
}

void TriggerValueBase::SetIsActive(bool value)
{
    if (value == m_IsActive)
        return;
    m_IsActive = value;
    SetActive(value);
    m_isActiveChanged.raise(this);
}

} // namespace Corvane::Views
