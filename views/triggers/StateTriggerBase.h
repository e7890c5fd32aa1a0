#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Views {

// The base of every state trigger: markup switches a state with
// `State { when: trigger.active }`. Only the trigger itself sets `active`.
class StateTriggerBase : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A state trigger base is made by its subclasses")
    Q_PROPERTY(bool active READ active NOTIFY activeChanged FINAL)

public:
    explicit StateTriggerBase(QObject* parent = nullptr);

    bool active() const { return m_active; }

Q_SIGNALS:
    void activeChanged();

protected:
    // Notifies only on a change.
    void SetActive(bool active);

private:
    bool m_active = false;
};

} // namespace Corvane::Views
