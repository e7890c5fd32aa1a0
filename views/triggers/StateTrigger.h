#pragma once

#include "views/triggers/StateTriggerBase.h"

namespace Corvane::Views {

// The plain trigger whose activity markup or code sets directly.
class StateTrigger : public StateTriggerBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isActive READ IsActive WRITE SetIsActive NOTIFY isActiveChanged FINAL)

public:
    explicit StateTrigger(QObject* parent = nullptr);

    bool IsActive() const { return m_isActive; }
    // Notifies only on a change, as a bound property does.
    void SetIsActive(bool value);

Q_SIGNALS:
    void isActiveChanged();

private:
    bool m_isActive = false;
};

} // namespace Corvane::Views
