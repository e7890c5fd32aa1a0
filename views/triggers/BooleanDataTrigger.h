#pragma once

#include "views/triggers/StateTriggerBase.h"

namespace Corvane::Views {

// Active while `dataValue` equals `triggerValue`, a Boolean; both start at the same
// default, which causes no evaluation. The static accessors read and write the two values
// on any object; only on a trigger of this class do they switch a state.
class BooleanDataTrigger : public StateTriggerBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dataValue READ DataValue WRITE SetDataValue NOTIFY dataValueChanged FINAL)
    Q_PROPERTY(bool triggerValue READ TriggerValue WRITE SetTriggerValue NOTIFY triggerValueChanged FINAL)

public:
    explicit BooleanDataTrigger(QObject* parent = nullptr);

    bool DataValue() const { return m_dataValue; }
    void SetDataValue(bool value);
    bool TriggerValue() const { return m_triggerValue; }
    void SetTriggerValue(bool value);

    static bool GetDataValue(const QObject* object);
    static void SetDataValue(QObject* object, bool value);
    static bool GetTriggerValue(const QObject* object);
    static void SetTriggerValue(QObject* object, bool value);

Q_SIGNALS:
    void dataValueChanged();
    void triggerValueChanged();

private:
    static void TriggerStateCheck(QObject* target, bool dataValue, bool triggerValue);

    bool m_dataValue = false;
    bool m_triggerValue = false;
};

} // namespace Corvane::Views
