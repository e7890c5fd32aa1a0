/*
 * Decides the state from the wanted hosting value alone, against a constant answer.
 */
#include "views/triggers/environment/HostedStateTrigger.h"

namespace Corvane::Views {

HostedStateTrigger::HostedStateTrigger(QObject* parent)
    : TriggerValueBase(parent)
{
}

void HostedStateTrigger::SetIsHosted(HostedState value)
{
    // Assigning the initial Unknown again returns here without an evaluation.
    if (value == m_isHosted)
        return;
    m_isHosted = value;
    constexpr bool hosted = false;
    SetIsActive(hosted ? value == HostedState::Hosted : value == HostedState::NotHosted);
    Q_EMIT isHostedChanged();
}

} // namespace Corvane::Views
