/*
 * Maps the system's device family text to an enumeration value and compares it with the wanted
 * family whenever that property changes.
 */
#include "views/triggers/environment/DeviceFamilyStateTrigger.h"

#include "platform/sysinfo/SystemInfo.h"

namespace Corvane::Views {

namespace {

const QString& deviceFamily()
{
    // A function-local static is initialised once, so later calls and other triggers reuse the
    // text.
    static const QString text = Platform::SystemInfo::deviceFamily();
    return text;
}

} // namespace

DeviceFamilyStateTrigger::DeviceFamilyStateTrigger(QObject* parent)
    : TriggerValueBase(parent)
{
    // Fills the cache at construction, before the first comparison needs it.
    deviceFamily();
}

DeviceFamilyStateTrigger::DeviceFamily DeviceFamilyStateTrigger::FromText(const QString& text)
{
    if (text == u"Windows.Mobile")
        return DeviceFamily::Mobile;
    if (text == u"Windows.Desktop")
        return DeviceFamily::Desktop;
    if (text == u"Windows.Team")
        return DeviceFamily::Team;
    if (text == u"Windows.IoT")
        return DeviceFamily::IoT;
    if (text == u"Windows.Holographic")
        return DeviceFamily::Holographic;
    if (text == u"Windows.Xbox")
        return DeviceFamily::Xbox;
    return DeviceFamily::Unknown;
}

void DeviceFamilyStateTrigger::SetDeviceFamily(DeviceFamily value)
{
    // The property starts as Unknown, so assigning Unknown to a new trigger evaluates nothing and
    // leaves it inactive.
    if (value == m_deviceFamily)
        return;
    m_deviceFamily = value;
    SetIsActive(FromText(deviceFamily()) == value);
    Q_EMIT deviceFamilyChanged();
}

} // namespace Corvane::Views
