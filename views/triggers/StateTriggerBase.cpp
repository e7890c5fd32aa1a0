/*
 * Stores the flag before signalling, so handlers read the new `active`; an equal write is silent.
 */
#include "views/triggers/StateTriggerBase.h"

namespace Corvane::Views {

StateTriggerBase::StateTriggerBase(QObject* parent)
    : QObject(parent)
{
}

void StateTriggerBase::SetActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
}

} // namespace Corvane::Views
