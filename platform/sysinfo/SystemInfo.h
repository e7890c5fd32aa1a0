#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

namespace Corvane::Platform {

// Facts about the machine and the app, as the app's device information reports them.
class SystemInfo {
public:
    using Version = std::array<quint16, 4>;

    // The platform's device family text: Linux runs the desktop layout, unless the
    // app's settings force another family (its family text, passed in).
    static QString deviceFamily(const QString& forcedFamily = QString());
    // The kernel's version as four numbers ("6.1.0-18-amd64" gives 6.1.0.18),
    // packed from the highest 16 bits down.
    static quint64 osVersion();
    // The application's version (QCoreApplication::applicationVersion), missing parts 0.
    static Version appVersion();
    // Processor architecture named as the platform's enumeration names it ("X64", "Arm" ...).
    static QString architecture();
    // From the firmware's DMI table, with fallbacks where it is missing or holds a placeholder.
    static QString manufacturer(const QString& dmiFolder = QStringLiteral("/sys/class/dmi/id"));
    static QString model(const QString& dmiFolder = QStringLiteral("/sys/class/dmi/id"));

    static Version parseVersion(const QString& text);
    static quint64 pack(const Version& version);

    static constexpr QLatin1String DesktopFamily{"Windows.Desktop"};
    static constexpr QLatin1String UnknownValue{"Unknown"};
};

} // namespace Corvane::Platform
