#pragma once

#include "views/triggers/TriggerValueBase.h"

namespace Corvane::Views {

// Active while `deviceFamily` is the family that the system's device family text names
// ("Windows.Desktop" on this platform; read once per process). Inactive until the property
// is set.
class DeviceFamilyStateTrigger : public TriggerValueBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DeviceFamily deviceFamily READ GetDeviceFamily WRITE SetDeviceFamily NOTIFY deviceFamilyChanged FINAL)

public:
    enum class DeviceFamily : qint32 { Unknown = 0, Desktop = 1, Mobile = 2, Team = 3, IoT = 4, Xbox = 5, Holographic = 6 };
    Q_ENUM(DeviceFamily)

    explicit DeviceFamilyStateTrigger(QObject* parent = nullptr);

    DeviceFamily GetDeviceFamily() const { return m_deviceFamily; }
    void SetDeviceFamily(DeviceFamily value);

    // The family a device family text names, compared exactly.
    static DeviceFamily FromText(const QString& text);

Q_SIGNALS:
    void deviceFamilyChanged();

private:
    DeviceFamily m_deviceFamily = DeviceFamily::Unknown;
};

} // namespace Corvane::Views
