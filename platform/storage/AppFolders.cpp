/*
 * Works out the app's folders and makes sure they exist before handing out their paths. The roots
 * are fetched from the current services on each call and nothing is cached, so replacing the
 * services changes the next answer. An empty root selects the standard location instead.
 */
#include "platform/storage/AppFolders.h"

#include "platform/app/PlatformServices.h"
#include "platform/storage/StorageError.h"

#include <QDir>
#include <QStandardPaths>

namespace Corvane::Platform {

namespace {

const QString kAppFolderName = QStringLiteral("Corvane");

QString ensured(const QString& path)
{
    // A media library without a known location arrives here as an empty text; QDir would take that
    // for the current directory.
    if (path.isEmpty())
        throw StorageError(QStringLiteral("no such standard location"));
    // mkpath() creates missing parents too and succeeds when the folder is already there, so
    // repeated calls do no harm.
    if (!QDir().mkpath(path))
        throw StorageError(QStringLiteral("cannot create folder ") + path);
    return QDir::cleanPath(QDir(path).absolutePath());
}

QString location(QStandardPaths::StandardLocation kind) { return QStandardPaths::writableLocation(kind); }

StorageRoots roots() { return PlatformServices::current().storageRoots(); }

// The root the services name, or the XDG location with the app's own folder in it.
QString appFolder(const QString& root, QStandardPaths::StandardLocation kind)
{
    return ensured(root.isEmpty() ? location(kind) + u'/' + kAppFolderName : root);
}

} // namespace

QString AppFolders::configFolder() { return appFolder(roots().config, QStandardPaths::GenericConfigLocation); }

QString AppFolders::localFolder() { return appFolder(roots().local, QStandardPaths::GenericDataLocation); }

// The library belongs to the user, so unlike appFolder() no subfolder of the app is appended.
QString AppFolders::musicLibrary()
{
    const QString root = roots().music;
    return ensured(root.isEmpty() ? location(QStandardPaths::MusicLocation) : root);
}

QString AppFolders::videosLibrary()
{
    const QString root = roots().videos;
    return ensured(root.isEmpty() ? location(QStandardPaths::MoviesLocation) : root);
}

} // namespace Corvane::Platform
