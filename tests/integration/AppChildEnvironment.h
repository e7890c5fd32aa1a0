#pragma once

#include <QFile>
#include <QProcessEnvironment>
#include <QString>

namespace Corvane::Tests {

// The environment of the app (or the demo) started as a child in a home of its own: its
// settings, data and music folders below home, the offscreen screen, and no session bus
// unless busAddress names one.
inline QProcessEnvironment appChildEnvironment(const QString& home, const QString& busAddress = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               busAddress.isEmpty() ? QStringLiteral("unix:path=") + home + QStringLiteral("/no-bus") : busAddress);
    return env;
}

// The child's log as it stands (empty before the log file exists).
inline QString appChildLog(const QString& home)
{
    QFile file(home + QStringLiteral("/Music/Corvane Logs/log-1.txt"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace Corvane::Tests
