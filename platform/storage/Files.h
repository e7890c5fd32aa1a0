#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Corvane::Platform {

// Files and folders by absolute path. Names given separately from a folder must be
// a single path element; every failure throws StorageError.
class Files {
public:
    enum class Collision {
        ReplaceExisting, // an existing file of that name is emptied (folders: opened)
        OpenIfExists, // an existing file or folder is used as it is
        GenerateUniqueName, // "Name (2).ext", "Name (3).ext" ... when the name is taken
        FailIfExists,
    };

    // Returns the absolute path of the file, which exists afterwards.
    static QString createFile(const QString& folder, const QString& name, Collision collision);
    // Returns the absolute path of the folder, which exists afterwards.
    static QString createFolder(const QString& parent, const QString& name, Collision collision);
    // The first of "Name.ext", "Name (2).ext", "Name (3).ext" ... that is free in the folder.
    static QString uniqueName(const QString& folder, const QString& name);

    // Removes the file for good (no trash).
    static void deletePermanently(const QString& path);
    // Gives the file a new name in its folder; returns the new path.
    static QString rename(const QString& path, const QString& newName, Collision collision);

    // Replaces the whole content: written to a temporary file that is renamed over
    // the old one, so a failure leaves the old content in place.
    static void writeWholeFile(const QString& path, const QByteArray& content);
    static QByteArray readWholeFile(const QString& path);

    // Names of the folder's own regular files (not those of subfolders), sorted.
    static QStringList listFiles(const QString& folder);

    static bool isWritableFolder(const QString& path);
    // The name without the part from its last dot on; the whole name when it has no dot.
    static QString displayName(const QString& name);
    // The part from the last dot on (".mp3"), or the empty text.
    static QString fileType(const QString& name);
};

} // namespace Corvane::Platform
