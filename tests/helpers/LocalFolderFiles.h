#pragma once

#include "platform/tags/Id3File.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QString>

namespace Corvane::Tests {

// Files for the recordings and downloads folders, made from one plain audio file: copies,
// copies with the app's tag (title, artist, the station as first comment and the cover
// address as second), and their times.
struct LocalFolderFiles {
    struct Tag {
        QString artist;
        QString title;
        QString station;
        QString cover;
    };

    // Copies source to folder/name; false when that failed.
    static bool copy(const QString& source, const QString& folder, const QString& name)
    {
        return QFile::copy(source, QDir(folder).filePath(name));
    }
    // The copy with the tag in front; null texts are left out.
    static bool tagged(const QString& source, const QString& folder, const QString& name, const Tag& tag)
    {
        Platform::Id3Values values;
        values.artist = tag.artist;
        values.title = tag.title;
        if (!tag.station.isNull() || !tag.cover.isNull())
            values.comments << tag.station;
        if (!tag.cover.isNull())
            values.comments << tag.cover;
        return Platform::Id3File::rewrite(source, QDir(folder).filePath(name), &values).isEmpty();
    }
    // Sets the last change of the file, which stands for its creation where the file system
    // keeps no birth time.
    static bool touch(const QString& path, const QDateTime& when)
    {
        QFile file(path);
        return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
    }
    static QByteArray checksum(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        return hash.result().toHex();
    }
};

} // namespace Corvane::Tests
