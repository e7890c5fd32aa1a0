/*
 * Creates one temporary folder and redirects the process's environment to it.
 */
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace Corvane::Tests {

QString useTemporaryHome()
{
    // Static, so the folder lasts until the process ends and a second call returns the same one.
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/corvane-test-XXXXXX"));
    const QString root = home.path();
    qputenv("HOME", QFile::encodeName(root));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + QStringLiteral("/.config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/.local/share")));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(root + QStringLiteral("/.cache")));
    // Secrets must not reach the real user's Secret Service either.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Inherited values would point outside the temporary home.
    qunsetenv("XDG_MUSIC_DIR");
    qunsetenv("XDG_VIDEOS_DIR");
    QStandardPaths::setTestModeEnabled(true);
    return root;
}

} // namespace Corvane::Tests
