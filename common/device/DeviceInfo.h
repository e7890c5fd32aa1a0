#pragma once

#include "common/AppStates.h"

#include <QString>
#include <QtGlobal>

namespace Corvane::Common {

// Facts about the device and the app, read once per process.
class DeviceInfo {
public:
    DeviceInfo() = delete;

    // The device family text ("Windows.Desktop" on Linux). A family forced by the
    // settings (LocalSettings::GetDeviceFamily) is passed in; UNKNOWN forces nothing.
    static QString SystemFamily(DeviceFamily forcedFamily = DeviceFamily::UNKNOWN);
    // The operating system version as "a.b.c.d" (read anew at each call).
    static QString SystemVersion();
    static QString SystemArchitecture();
    static QString ApplicationName();
    static QString ApplicationVersion();
    static QString DeviceManufacturer();
    static QString DeviceModel();
    // The app's identifier for web authentication and the client information: the
    // packaged configuration value "AppWinAppId" (read anew at each call).
    static QString AppWinAppId();

    // "{0}.{1}.{2}.{3}" of the four 16-bit fields of a packed version, highest first.
    static QString VersionText(quint64 packedVersion);
};

} // namespace Corvane::Common
