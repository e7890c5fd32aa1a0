#pragma once

#include "views/triggers/TriggerValueBase.h"

#include <QVariant>

namespace Corvane::Views {

// Active while `value` does not equal `notEqualTo`, in the equality trigger's converting
// sense. A conversion that fails keeps the state and logs one line.
class NotEqualStateTrigger : public TriggerValueBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant value READ Value WRITE SetValue NOTIFY valueChanged FINAL)
    Q_PROPERTY(QVariant notEqualTo READ NotEqualTo WRITE SetNotEqualTo NOTIFY notEqualToChanged FINAL)

public:
    explicit NotEqualStateTrigger(QObject* parent = nullptr);

    QVariant Value() const { return m_value; }
    void SetValue(const QVariant& value);
    QVariant NotEqualTo() const { return m_notEqualTo; }
    void SetNotEqualTo(const QVariant& value);

Q_SIGNALS:
    void valueChanged();
    void notEqualToChanged();

private:
    void evaluate();

    QVariant m_value;
    QVariant m_notEqualTo;
};

} // namespace Corvane::Views
