#include "platform/storage/AppFolders.h"

#include "platform/storage/StorageError.h"

#include <QDir>
#include <QStandardPaths>

namespace Corvane::Platform {

namespace {

const QString kAppFolderName = QStringLiteral("Corvane");

QString ensured(const QString& path)
{
    if (path.isEmpty())
        throw StorageError(QStringLiteral("no such standard location"));
    if (!QDir().mkpath(path))
        throw StorageError(QStringLiteral("cannot create folder ") + path);
    return QDir::cleanPath(QDir(path).absolutePath());
}

QString location(QStandardPaths::StandardLocation kind) { return QStandardPaths::writableLocation(kind); }

} // namespace

QString AppFolders::configFolder()
{
    return ensured(location(QStandardPaths::GenericConfigLocation) + u'/' + kAppFolderName);
}

QString AppFolders::localFolder()
{
    return ensured(location(QStandardPaths::GenericDataLocation) + u'/' + kAppFolderName);
}

QString AppFolders::musicLibrary() { return ensured(location(QStandardPaths::MusicLocation)); }

QString AppFolders::videosLibrary() { return ensured(location(QStandardPaths::MoviesLocation)); }

} // namespace Corvane::Platform
