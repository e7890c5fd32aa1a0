/*
 * Creates, renames, reads, writes and lists files, turning failures of the Qt and C calls into
 * StorageError. Methods that take a folder and a name first check the name and join the two into a
 * clean absolute path, then settle a collision, and only then touch the disk. The path they return
 * can differ from the one asked for when a unique name was generated, so callers should continue
 * with the returned one.
 */
#include "platform/storage/Files.h"

#include "platform/storage/StorageError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>

namespace Corvane::Platform {

namespace {

// Keeps a joined path directly inside its folder: a slash or ".." would lead elsewhere, and a null
// character would end the path early in the C calls.
void checkName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(QChar(0)))
        throw StorageError(QStringLiteral("not a file name: ") + name);
}

// A relative folder is resolved against the current directory. The cleaned form matters to
// rename(), which compares paths as text.
QString joined(const QString& folder, const QString& name)
{
    checkName(name);
    return QDir::cleanPath(QDir(folder).absoluteFilePath(name));
}

bool exists(const QString& path)
{
    // A dangling link counts as taken too.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

} // namespace

// Opening with Truncate both creates a missing file and empties an existing one, so
// ReplaceExisting needs no separate delete. OpenIfExists has to return before that point, or the
// content it promises to keep would be lost.
QString Files::createFile(const QString& folder, const QString& name, Collision collision)
{
    QString path = joined(folder, name);
    if (exists(path)) {
        switch (collision) {
        case Collision::OpenIfExists:
            if (!QFileInfo(path).isFile())
                throw StorageError(QStringLiteral("not a file: ") + path);
            return path;
        case Collision::FailIfExists: throw StorageError(QStringLiteral("file exists: ") + path);
        case Collision::GenerateUniqueName: path = joined(folder, uniqueName(folder, name)); break;
        case Collision::ReplaceExisting:
            // A folder or a dangling link of that name counts as existing but is not a file, so it
            // is refused rather than replaced.
            if (!QFileInfo(path).isFile())
                throw StorageError(QStringLiteral("not a file: ") + path);
            break;
        }
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw StorageError(QStringLiteral("cannot create ") + path + QStringLiteral(": ") + file.errorString());
    return path;
}

// ReplaceExisting acts like OpenIfExists here: the folder's content is kept. Missing parents are
// created along with the folder.
QString Files::createFolder(const QString& parent, const QString& name, Collision collision)
{
    QString path = joined(parent, name);
    if (exists(path)) {
        switch (collision) {
        case Collision::OpenIfExists:
        case Collision::ReplaceExisting:
            if (!QFileInfo(path).isDir())
                throw StorageError(QStringLiteral("not a folder: ") + path);
            return path;
        case Collision::FailIfExists: throw StorageError(QStringLiteral("folder exists: ") + path);
        case Collision::GenerateUniqueName: path = joined(parent, uniqueName(parent, name)); break;
        }
    }
    if (!QDir().mkpath(path))
        throw StorageError(QStringLiteral("cannot create folder ") + path);
    return path;
}

// Only finds a name and creates nothing. With "Song.mp3" taken, the base "Song" and type ".mp3"
// give "Song (2).mp3", then "Song (3).mp3". Only the last dot splits the name, so "a.tar.gz"
// becomes "a.tar (2).gz".
QString Files::uniqueName(const QString& folder, const QString& name)
{
    checkName(name);
    if (!exists(joined(folder, name)))
        return name;
    const QString base = displayName(name);
    const QString type = fileType(name);
    for (int n = 2;; ++n) {
        const QString candidate = base + QStringLiteral(" (%1)").arg(n) + type;
        if (!exists(joined(folder, candidate)))
            return candidate;
    }
}

// Handles files only; a missing file or a folder ends in the exception.
void Files::deletePermanently(const QString& path)
{
    if (!QFile::remove(path))
        throw StorageError(QStringLiteral("cannot delete ") + path);
}

QString Files::rename(const QString& path, const QString& newName, Collision collision)
{
    const QString folder = QFileInfo(path).absolutePath();
    QString target = joined(folder, newName);
    // Without this early return a file keeping its name would collide with itself: FailIfExists
    // would throw, and GenerateUniqueName would turn "Song.mp3" into "Song (2).mp3".
    if (target == QDir::cleanPath(QFileInfo(path).absoluteFilePath()))
        return target;
    if (exists(target)) {
        switch (collision) {
        case Collision::FailIfExists:
        // A rename cannot open the file already there, so OpenIfExists is refused just like
        // FailIfExists.
        case Collision::OpenIfExists: throw StorageError(QStringLiteral("file exists: ") + target);
        case Collision::GenerateUniqueName: target = joined(folder, uniqueName(folder, newName)); break;
        case Collision::ReplaceExisting: break;
        }
    }
    // rename(2) replaces an existing target in one step.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) != 0)
        throw StorageError(QStringLiteral("cannot rename ") + path + QStringLiteral(" to ") + target);
    return target;
}

void Files::writeWholeFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw StorageError(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString());
    // The old file is replaced only in commit(). After a short write commit() is not reached, and
    // the destructor of QSaveFile discards the temporary file.
    if (file.write(content) != content.size() || !file.commit())
        throw StorageError(QStringLiteral("cannot write ") + path + QStringLiteral(": ") + file.errorString());
}

QByteArray Files::readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StorageError(QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString());
    return file.readAll();
}

QStringList Files::listFiles(const QString& folder)
{
    QDir dir(folder);
    // entryList() returns an empty list for a missing folder too, so this check keeps that case
    // apart from an empty folder.
    if (!dir.exists())
        throw StorageError(QStringLiteral("no such folder ") + folder);
    return dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

bool Files::isWritableFolder(const QString& path)
{
    const QFileInfo info(path);
    // On a folder the execute permission allows reaching its entries, so creating files in it
    // takes both permissions.
    return info.isDir() && info.isWritable() && info.isExecutable();
}

// Splits at the same dot as fileType(), so the two results joined give the name back. For
// ".profile" this part is empty and the type is the whole name.
QString Files::displayName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString Files::fileType(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString(QLatin1String("")) : name.mid(dot);
}

} // namespace Corvane::Platform
