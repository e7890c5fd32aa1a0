#pragma once

#include <QtGlobal>

// The app's own state and the device it runs on.
namespace Corvane::Common {

enum class AppStatus : qint32 {
    UNKNOWN = 0,
    STARTING = 1,
    STARTED = 2,
    SUSPENDED = 3,
    RESUMED = 4,
};

enum class AppLifeCircleState : qint32 {
    FOREGROUND = 0,
    BACKGROUND = 1,
};

enum class AppWorkingMode : qint32 {
    UNKNOWN = 0,
    ONLINE = 1,
    OFFLINE_DUE_TO_SERVER_PROBLEMS = 2,
    OFFLINE_DUE_TO_INTERNET_PROBLEMS = 3,
};

enum class ForegroundAppStatus : qint32 {
    Unknown = 0,
    Suspended = 1,
    Resumed = 2,
    Starting = 3,
    Started = 4,
};

// Stored in the settings as the family's text, not as this number.
enum class DeviceFamily : qint32 {
    UNKNOWN = 0,
    MOBILE = 1,
    DESKTOP = 2,
    IOT = 3,
    XBOX = 4,
    TABLET = 5,
    SURFACEHUB = 6,
};

} // namespace Corvane::Common
