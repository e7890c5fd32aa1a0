/*
 * Compares each trigger's own hand preference with one process-wide atomic setting and passes the
 * match to SetIsActive; changing the setting notifies no existing trigger.
 */
#include "views/triggers/environment/UserHandPreferenceStateTrigger.h"

#include <atomic>

namespace Corvane::Views {

namespace {

std::atomic<UserHandPreferenceStateTrigger::HandPreference> preference{UserHandPreferenceStateTrigger::HandPreference::RightHanded};

} // namespace

UserHandPreferenceStateTrigger::UserHandPreferenceStateTrigger(QObject* parent)
    : TriggerValueBase(parent)
{
    // Relies on m_handPreference starting as RightHanded: assigning RightHanded to a new trigger
    // returns early in SetHandPreference, so this is its evaluation.
    SetIsActive(UserPreference() == HandPreference::RightHanded);
}

UserHandPreferenceStateTrigger::HandPreference UserHandPreferenceStateTrigger::UserPreference()
{
    return preference.load();
}

void UserHandPreferenceStateTrigger::SetUserPreference(HandPreference value)
{
    preference = value;
}

void UserHandPreferenceStateTrigger::SetHandPreference(HandPreference value)
{
    if (value == m_handPreference)
        return;
    m_handPreference = value;
    SetIsActive(UserPreference() == value);
    Q_EMIT handPreferenceChanged();
}

} // namespace Corvane::Views
