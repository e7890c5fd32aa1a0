#pragma once

#include "views/triggers/ITriggerValue.h"
#include "views/triggers/StateTriggerBase.h"

namespace Corvane::Views {

// The active-state pattern shared by the triggers that a composite can combine:
// SetIsActive stores a new value, switches the state and then raises IsActiveChanged;
// an unchanged value does nothing.
class TriggerValueBase : public StateTriggerBase, public ITriggerValue {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A value trigger base is made by its subclasses")
    Q_PROPERTY(bool isActive READ IsActive NOTIFY activeChanged FINAL)

public:
    explicit TriggerValueBase(QObject* parent = nullptr);

    bool IsActive() const override { return m_IsActive; }
    Platform::Event<QObject*>& IsActiveChanged() override { return m_isActiveChanged; }

protected:
    void SetIsActive(bool value);

private:
    bool m_IsActive = false;
    Platform::Event<QObject*> m_isActiveChanged;
};

} // namespace Corvane::Views
