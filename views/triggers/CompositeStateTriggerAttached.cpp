/*
 * Stores one token per object and signals only a real change, so writing 0 over 0 stays silent.
 */
#include "views/triggers/CompositeStateTriggerAttached.h"

namespace Corvane::Views {

CompositeStateTriggerAttached::CompositeStateTriggerAttached(QObject* parent)
    : QObject(parent)
{
}

void CompositeStateTriggerAttached::SetRegistrationToken(qint64 value)
{
    if (value == m_registrationToken)
        return;
    m_registrationToken = value;
    Q_EMIT registrationTokenChanged();
}

} // namespace Corvane::Views
