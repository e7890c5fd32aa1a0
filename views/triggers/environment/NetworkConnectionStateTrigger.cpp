#include "views/triggers/environment/NetworkConnectionStateTrigger.h"

#include "platform/sysinfo/Connectivity.h"

#include <QCoreApplication>
#include <QPointer>

namespace Corvane::Views {

NetworkConnectionStateTrigger::NetworkConnectionStateTrigger(QObject* parent)
    : TriggerValueBase(parent)
{
    // The notice may come on any thread, also while the trigger dies on its own: the pointer is
    // only looked at on the application's thread, where the trigger lives.
    QPointer<NetworkConnectionStateTrigger> self(this);
    m_networkWatch = Platform::Connectivity::changed().subscribe([self] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self] {
                if (self)
                    self->UpdateState();
            },
            Qt::QueuedConnection);
    });
    UpdateState();
}

void NetworkConnectionStateTrigger::SetConnectionState(ConnectionState value)
{
    if (value == m_connectionState)
        return;
    m_connectionState = value;
    UpdateState();
    Q_EMIT connectionStateChanged();
}

void NetworkConnectionStateTrigger::UpdateState()
{
    const bool connected = Platform::Connectivity::hasInternetAccess();
    SetIsActive(connected ? m_connectionState == ConnectionState::Connected : m_connectionState == ConnectionState::Disconnected);
}

} // namespace Corvane::Views
