#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QString>

namespace Corvane::Tests {

// Bytes in every file under the folder, its subfolders included.
inline qint64 bytesUnder(const QString& folder)
{
    qint64 bytes = 0;
    QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        bytes += QFileInfo(files.next()).size();
    return bytes;
}

} // namespace Corvane::Tests
