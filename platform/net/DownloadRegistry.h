#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

namespace Corvane::Platform {

// The JSON file that lists the unfinished downloads, so they can go on after a restart.
// It is read back as outside input: every entry that is malformed, names a file outside the
// allowed folders or repeats a GUID or a file is skipped and logged.
class DownloadRegistry {
public:
    struct Entry {
        QUuid guid;
        QUrl url;
        QString file;
        qint64 bytesDone = 0;
        qint64 total = 0;
        QByteArray etag;
        QByteArray lastModified;
        bool completed = false;
    };

    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
    static constexpr int MaxEntries = 10000;

    // withPickedFolders: the folders of the user's future-access list count as roots too.
    DownloadRegistry(QString file, QStringList allowedRoots, bool withPickedFolders = false);

    const QString& file() const { return m_file; }
    QList<Entry> read() const;
    // Whole or not at all: written beside the file and renamed over it. False on failure.
    bool write(const QList<Entry>& entries) const;

    // An absolute, clean path of a file (not a link) whose folder lies inside a root.
    bool isAllowedFile(const QString& path) const;
    static bool isDownloadUrl(const QUrl& url);
    // A header value that can be sent as it is: printable ASCII, no line breaks.
    static bool isSafeValidator(const QByteArray& value);

private:
    bool isInside(const QString& folder, const QString& root) const;

    QString m_file;
    QStringList m_roots;
    bool m_withPickedFolders = false;
};

} // namespace Corvane::Platform
