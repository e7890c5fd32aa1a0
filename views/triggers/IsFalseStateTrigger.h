#pragma once

#include "views/triggers/TriggerValueBase.h"

namespace Corvane::Views {

// Active while `value` is false. The default true causes no evaluation.
class IsFalseStateTrigger : public TriggerValueBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool value READ Value WRITE SetValue NOTIFY valueChanged FINAL)

public:
    explicit IsFalseStateTrigger(QObject* parent = nullptr);

    bool Value() const { return m_value; }
    void SetValue(bool value);

Q_SIGNALS:
    void valueChanged();

private:
    bool m_value = true;
};

} // namespace Corvane::Views
