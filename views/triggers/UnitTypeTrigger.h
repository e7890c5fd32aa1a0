#pragma once

#include "common/ItemKinds.h"
#include "views/triggers/StateTriggerBase.h"

namespace Corvane::Views {

// Active while `dataValue` equals `triggerValue`, a unit type (as its number in markup); both start at the same
// default, which causes no evaluation. The static accessors read and write the two values
// on any object; only on a trigger of this class do they switch a state.
class UnitTypeTrigger : public StateTriggerBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int dataValue READ DataValue WRITE SetDataValue NOTIFY dataValueChanged FINAL)
    Q_PROPERTY(int triggerValue READ TriggerValue WRITE SetTriggerValue NOTIFY triggerValueChanged FINAL)

public:
    explicit UnitTypeTrigger(QObject* parent = nullptr);

    int DataValue() const { return m_dataValue; }
    void SetDataValue(int value);
    int TriggerValue() const { return m_triggerValue; }
    void SetTriggerValue(int value);

    static Common::UnitType GetDataValue(const QObject* object);
    static void SetDataValue(QObject* object, Common::UnitType value);
    static Common::UnitType GetTriggerValue(const QObject* object);
    static void SetTriggerValue(QObject* object, Common::UnitType value);

Q_SIGNALS:
    void dataValueChanged();
    void triggerValueChanged();

private:
    static void TriggerStateCheck(QObject* target, int dataValue, int triggerValue);

    int m_dataValue = static_cast<int>(Common::UnitType::UNKNOWN);
    int m_triggerValue = static_cast<int>(Common::UnitType::UNKNOWN);
};

} // namespace Corvane::Views
