/*
 * Reports facts about the machine and the app as short texts and version numbers. Versions are
 * picked out of free text as up to four numbers, and the kernel's is packed into one 64-bit value.
 * Maker and model come from the first firmware file that holds a real name, else they are the
 * Unknown text.
 */
#include "platform/sysinfo/SystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

namespace Corvane::Platform {

namespace {

// Texts that board makers leave in the DMI table instead of a name.
bool isPlaceholder(const QString& value)
{
    // Compared exactly and with case, hence the two spellings of the O.E.M. text.
    static const QStringList placeholders = {
        QStringLiteral("To be filled by O.E.M."),
        QStringLiteral("To Be Filled By O.E.M."),
        QStringLiteral("Default string"),
        QStringLiteral("System manufacturer"),
        QStringLiteral("System Product Name"),
        QStringLiteral("Not Specified"),
        QStringLiteral("None"),
    };
    return value.isEmpty() || placeholders.contains(value);
}

QString firstNamed(const QString& folder, const QStringList& files)
{
    // The order of the files is their priority: one that is unreadable or holds a placeholder
    // passes the turn to the next. A null text means that none held a name.
    for (const QString& name : files) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Device-tree texts end with a NUL.
        const QString value = QString::fromUtf8(file.read(256)).remove(QChar(0)).trimmed();
        if (!isPlaceholder(value))
            return value;
    }
    return QString();
}

} // namespace

QString SystemInfo::deviceFamily(const QString& forcedFamily)
{
    return forcedFamily.isEmpty() ? QString(DesktopFamily) : forcedFamily;
}

SystemInfo::Version SystemInfo::parseVersion(const QString& text)
{
    Version version{};
    static const QRegularExpression number(QStringLiteral("\\d+"));
    auto match = number.globalMatch(text);
    // Takes the first four runs of digits wherever they stand: "5.15.0-91-generic" gives 5, 15, 0,
    // 91. A number above 65535 is held at 65535 instead of wrapping.
    for (size_t i = 0; i < version.size() && match.hasNext(); ++i)
        version[i] = quint16(qMin<qulonglong>(match.next().captured().toULongLong(), 0xFFFF));
    return version;
}

quint64 SystemInfo::pack(const Version& version)
{
    return (quint64(version[0]) << 48) | (quint64(version[1]) << 32) | (quint64(version[2]) << 16) | version[3];
}

quint64 SystemInfo::osVersion() { return pack(parseVersion(QSysInfo::kernelVersion())); }

SystemInfo::Version SystemInfo::appVersion() { return parseVersion(QCoreApplication::applicationVersion()); }

QString SystemInfo::architecture()
{
    const QString cpu = QSysInfo::currentCpuArchitecture();
    if (cpu == QLatin1String("x86_64"))
        return QStringLiteral("X64");
    if (cpu == QLatin1String("i386"))
        return QStringLiteral("X86");
    if (cpu == QLatin1String("arm64"))
        return QStringLiteral("Arm64");
    // Has to follow the exact arm64 test, since that name starts with "arm" too.
    if (cpu.startsWith(QLatin1String("arm")))
        return QStringLiteral("Arm");
    return QString(UnknownValue);
}

QString SystemInfo::manufacturer(const QString& dmiFolder)
{
    const QString value = firstNamed(dmiFolder, {QStringLiteral("sys_vendor"), QStringLiteral("board_vendor")});
    return value.isEmpty() ? QString(UnknownValue) : value;
}

QString SystemInfo::model(const QString& dmiFolder)
{
    QString value = firstNamed(dmiFolder, {QStringLiteral("product_name"), QStringLiteral("board_name")});
    if (value.isEmpty())
        value = firstNamed(QStringLiteral("/sys/firmware/devicetree/base"), {QStringLiteral("model")});
    return value.isEmpty() ? QString(UnknownValue) : value;
}

} // namespace Corvane::Platform
