#pragma once

#include "views/triggers/TriggerValueBase.h"

namespace Corvane::Views {

// Active while `isHosted` matches whether the view is hosted by another app. A window here is
// never hosted: NotHosted is active, Hosted and Unknown never.
class HostedStateTrigger : public TriggerValueBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HostedState isHosted READ IsHosted WRITE SetIsHosted NOTIFY isHostedChanged FINAL)

public:
    enum class HostedState : qint32 { Unknown = 0, Hosted = 1, NotHosted = 2 };
    Q_ENUM(HostedState)

    explicit HostedStateTrigger(QObject* parent = nullptr);

    HostedState IsHosted() const { return m_isHosted; }
    void SetIsHosted(HostedState value);

Q_SIGNALS:
    void isHostedChanged();

private:
    HostedState m_isHosted = HostedState::Unknown;
};

} // namespace Corvane::Views
