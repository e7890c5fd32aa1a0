/*
 * Looks at the app's folders on disk and sorts files into unfinished, finished and temporary by
 * name alone, without opening them; only the download registry is read. Each call lists the disk
 * afresh, so results follow a running app.
 */
#include "tests/support/desktop/AppFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>

namespace Corvane::Tests {

namespace {

bool isUnfinishedName(const QString& name) { return name.startsWith(u'~'); }

// A safe write's copy: "name.ext.XXXXXX" beside the file, or ".name.ext.XXXXXX" hidden.
bool isTemporaryName(const QString& name)
{
    // Needs two suffixes, the last of exactly six letters or digits: "song.mp3.a1B2c3" matches,
    // "song.mp3" does not.
    static const QRegularExpression copy(QStringLiteral("\\.[^.]+\\.[A-Za-z0-9]{6}$"));
    return isUnfinishedName(name) || name.endsWith(QStringLiteral(".part")) || copy.match(name).hasMatch();
}

QFileInfoList filesOf(const QString& folder)
{
    // Time alone puts the newest first; Reversed turns that into oldest first.
    return QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
}

} // namespace

QJsonArray AppFiles::downloadEntries() const
{
    QFile file(downloadRegistry());
    // A missing file and one that does not hold a JSON array both give an empty array.
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).array() : QJsonArray();
}

QStringList AppFiles::unfinished(const QString& folder)
{
    QStringList found;
    for (const QFileInfo& file : filesOf(folder)) {
        if (isUnfinishedName(file.fileName()))
            found.append(file.absoluteFilePath());
    }
    return found;
}

QStringList AppFiles::finished(const QString& folder)
{
    QStringList found;
    for (const QFileInfo& file : filesOf(folder)) {
        // Hidden files are listed by filesOf(), so they are dropped here.
        if (!isTemporaryName(file.fileName()) && !file.fileName().startsWith(u'.'))
            found.append(file.absoluteFilePath());
    }
    return found;
}

QStringList AppFiles::temporaryFiles() const
{
    QStringList found;
    for (const QString& folder : {QStringLiteral("/Music"), QStringLiteral("/Videos"),
                                  QStringLiteral("/.local/share/Corvane"), QStringLiteral("/.config/Corvane")}) {
        // A folder that does not exist yet simply yields nothing.
        QDirIterator files(m_home + folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (isTemporaryName(QFileInfo(path).fileName()))
                found.append(path);
        }
    }
    return found;
}

} // namespace Corvane::Tests
