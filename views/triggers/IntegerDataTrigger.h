#pragma once

#include "views/triggers/StateTriggerBase.h"

namespace Corvane::Views {

// Active while `dataValue` equals `triggerValue`, a 32-bit integer; both start at the same
// default, which causes no evaluation. The static accessors read and write the two values
// on any object; only on a trigger of this class do they switch a state.
class IntegerDataTrigger : public StateTriggerBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int dataValue READ DataValue WRITE SetDataValue NOTIFY dataValueChanged FINAL)
    Q_PROPERTY(int triggerValue READ TriggerValue WRITE SetTriggerValue NOTIFY triggerValueChanged FINAL)

public:
    explicit IntegerDataTrigger(QObject* parent = nullptr);

    int DataValue() const { return m_dataValue; }
    void SetDataValue(int value);
    int TriggerValue() const { return m_triggerValue; }
    void SetTriggerValue(int value);

    static qint32 GetDataValue(const QObject* object);
    static void SetDataValue(QObject* object, qint32 value);
    static qint32 GetTriggerValue(const QObject* object);
    static void SetTriggerValue(QObject* object, qint32 value);

Q_SIGNALS:
    void dataValueChanged();
    void triggerValueChanged();

private:
    static void TriggerStateCheck(QObject* target, int dataValue, int triggerValue);

    int m_dataValue = 0;
    int m_triggerValue = 0;
};

} // namespace Corvane::Views
