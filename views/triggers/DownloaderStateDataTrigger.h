#pragma once

#include "common/ControllerStates.h"
#include "views/triggers/StateTriggerBase.h"

namespace Corvane::Views {

// Active while `dataValue` equals `triggerValue`, a downloader state (as its number in markup); both start at the same
// default, which causes no evaluation. The static accessors read and write the two values
// on any object; only on a trigger of this class do they switch a state.
class DownloaderStateDataTrigger : public StateTriggerBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int dataValue READ DataValue WRITE SetDataValue NOTIFY dataValueChanged FINAL)
    Q_PROPERTY(int triggerValue READ TriggerValue WRITE SetTriggerValue NOTIFY triggerValueChanged FINAL)

public:
    explicit DownloaderStateDataTrigger(QObject* parent = nullptr);

    int DataValue() const { return m_dataValue; }
    void SetDataValue(int value);
    int TriggerValue() const { return m_triggerValue; }
    void SetTriggerValue(int value);

    static Common::ShadowDownloaderState GetDataValue(const QObject* object);
    static void SetDataValue(QObject* object, Common::ShadowDownloaderState value);
    static Common::ShadowDownloaderState GetTriggerValue(const QObject* object);
    static void SetTriggerValue(QObject* object, Common::ShadowDownloaderState value);

Q_SIGNALS:
    void dataValueChanged();
    void triggerValueChanged();

private:
    static void TriggerStateCheck(QObject* target, int dataValue, int triggerValue);

    int m_dataValue = static_cast<int>(Common::ShadowDownloaderState::INACTIVE);
    int m_triggerValue = static_cast<int>(Common::ShadowDownloaderState::INACTIVE);
};

} // namespace Corvane::Views
