#pragma once

#include <QFile>
#include <QString>

namespace Corvane::Bench {

// The machine's load averages as /proc/loadavg gives them ("1 5 15 minutes"), printed beside a
// figure: the machine is shared.
inline QString machineLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(u' ', 0, 2);
}

} // namespace Corvane::Bench
