/*
 * Answers questions about the device and the app from the platform layer. Architecture, names and
 * the app version come from one record filled on first use, while the system family, the system
 * version and the configured app id are asked for again at each call. Both versions pass through
 * VersionText, so they share one format.
 */
#include "common/device/DeviceInfo.h"

#include "common/CommonConstants.h"
#include "common/skins/AppConfig.h"
#include "platform/sysinfo/SystemInfo.h"

#include <QCoreApplication>

namespace Corvane::Common {

using Platform::SystemInfo;

namespace {

// UNKNOWN, or a number outside the enum, yields a null text. Without a default label the compiler
// can warn when a new family lacks a case.
QString familyText(DeviceFamily family)
{
    switch (family) {
    case DeviceFamily::MOBILE: return CommonConstants::DEVICE_FAMILY_MOBILE;
    case DeviceFamily::DESKTOP: return CommonConstants::DEVICE_FAMILY_DESKTOP;
    case DeviceFamily::IOT: return CommonConstants::DEVICE_FAMILY_IOT;
    case DeviceFamily::XBOX: return CommonConstants::DEVICE_FAMILY_XBOX;
    case DeviceFamily::TABLET: return CommonConstants::DEVICE_FAMILY_TABLET;
    case DeviceFamily::SURFACEHUB: return CommonConstants::DEVICE_FAMILY_SURFACEHUB;
    case DeviceFamily::UNKNOWN: break;
    }
    return QString();
}

// The values read once, on first use.
struct Facts {
    QString architecture = SystemInfo::architecture();
    // Copied when the record is built, so the application name must be set before the first getter
    // that uses facts(); a later change is not seen.
    QString applicationName = QCoreApplication::applicationName();
    QString applicationVersion = DeviceInfo::VersionText(SystemInfo::pack(SystemInfo::appVersion()));
    QString manufacturer = SystemInfo::manufacturer();
    QString model = SystemInfo::model();
};

// The first call reads all five values whichever getter made it; initialization of the static is
// thread-safe.
const Facts& facts()
{
    static const Facts read;
    return read;
}

} // namespace

QString DeviceInfo::SystemFamily(DeviceFamily forcedFamily)
{
    return SystemInfo::deviceFamily(familyText(forcedFamily));
}

QString DeviceInfo::SystemVersion() { return VersionText(SystemInfo::osVersion()); }

QString DeviceInfo::SystemArchitecture() { return facts().architecture; }

QString DeviceInfo::ApplicationName() { return facts().applicationName; }

QString DeviceInfo::ApplicationVersion() { return facts().applicationVersion; }

QString DeviceInfo::DeviceManufacturer() { return facts().manufacturer; }

QString DeviceInfo::DeviceModel() { return facts().model; }

QString DeviceInfo::AppWinAppId() { return AppConfig::Instance().getString(AppConfig::keys::AppWinAppId); }

QString DeviceInfo::VersionText(quint64 v)
{
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 48).arg((v >> 32) & 65535).arg((v >> 16) & 65535).arg(v & 65535);
}

} // namespace Corvane::Common
