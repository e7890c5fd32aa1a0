#pragma once

#include "common/ControllerStates.h"
#include "views/triggers/StateTriggerBase.h"

namespace Corvane::Views {

// Active while `dataValue` equals `triggerValue`, a player state (as its number in markup); both start at the same
// default, which causes no evaluation. The static accessors read and write the two values
// on any object; only on a trigger of this class do they switch a state.
class PlaybackStateDataTrigger : public StateTriggerBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int dataValue READ DataValue WRITE SetDataValue NOTIFY dataValueChanged FINAL)
    Q_PROPERTY(int triggerValue READ TriggerValue WRITE SetTriggerValue NOTIFY triggerValueChanged FINAL)

public:
    explicit PlaybackStateDataTrigger(QObject* parent = nullptr);

    int DataValue() const { return m_dataValue; }
    void SetDataValue(int value);
    int TriggerValue() const { return m_triggerValue; }
    void SetTriggerValue(int value);

    static Common::ShadowPlayerState GetDataValue(const QObject* object);
    static void SetDataValue(QObject* object, Common::ShadowPlayerState value);
    static Common::ShadowPlayerState GetTriggerValue(const QObject* object);
    static void SetTriggerValue(QObject* object, Common::ShadowPlayerState value);

Q_SIGNALS:
    void dataValueChanged();
    void triggerValueChanged();

private:
    static void TriggerStateCheck(QObject* target, int dataValue, int triggerValue);

    int m_dataValue = static_cast<int>(Common::ShadowPlayerState::STOPPED);
    int m_triggerValue = static_cast<int>(Common::ShadowPlayerState::STOPPED);
};

} // namespace Corvane::Views
