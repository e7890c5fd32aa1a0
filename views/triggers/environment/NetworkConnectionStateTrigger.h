#pragma once

#include "platform/core/EventSubscription.h"
#include "views/triggers/TriggerValueBase.h"

namespace Corvane::Views {

// Active while `connectionState` matches whether the machine reaches the internet. Evaluated
// at once and again at every connectivity change, which may come on any thread: the
// evaluation is queued to the trigger's own thread, never run on the notifying one.
class NetworkConnectionStateTrigger : public TriggerValueBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ConnectionState connectionState READ GetConnectionState WRITE SetConnectionState NOTIFY connectionStateChanged FINAL)

public:
    enum class ConnectionState : qint32 { Connected = 0, Disconnected = 1 };
    Q_ENUM(ConnectionState)

    explicit NetworkConnectionStateTrigger(QObject* parent = nullptr);

    ConnectionState GetConnectionState() const { return m_connectionState; }
    void SetConnectionState(ConnectionState value);

Q_SIGNALS:
    void connectionStateChanged();

private:
    void UpdateState();

    ConnectionState m_connectionState = ConnectionState::Connected;
    Platform::EventSubscription m_networkWatch;
};

} // namespace Corvane::Views
