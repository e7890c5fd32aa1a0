#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>

struct stat;

namespace Corvane::Platform {

// The JSON file that lists the unfinished downloads, so they can go on after a restart.
// It is read back as outside input: every entry that is malformed, names a file outside the
// allowed folders, a file the service did not make, or repeats a GUID or a file is skipped
// and logged (the first few one by one, then in a summary line).
class DownloadRegistry {
public:
    // Which file a download made: an existing file is taken up again only while it is that one.
    struct FileIdentity {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const FileIdentity&) const = default;
    };

    struct Entry {
        QUuid guid;
        QUrl url;
        QString file;
        qint64 bytesDone = 0;
        qint64 total = 0;
        QByteArray etag;
        QByteArray lastModified;
        bool completed = false;
        // None while the file has not been made yet.
        std::optional<FileIdentity> identity;
    };

    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
    static constexpr int MaxEntries = 10000;
    // Skipped entries logged one by one; the rest are counted in one line.
    static constexpr int LoggedSkips = 20;

    // withPickedFolders: the folders of the user's future-access list count as roots too.
    DownloadRegistry(QString file, QStringList allowedRoots, bool withPickedFolders = false);

    const QString& file() const { return m_file; }
    QList<Entry> read() const;
    // Whole or not at all: written into a new file of its own beside the registry and renamed
    // over it. False on failure.
    bool write(const QList<Entry>& entries) const;

    // An absolute, clean path whose folder lies inside a root, naming nothing or a regular file
    // (not a link) that has no other name.
    bool isAllowedFile(const QString& path) const;
    static bool isDownloadUrl(const QUrl& url);
    // A header value that can be sent as it is: printable ASCII, no line breaks.
    static bool isSafeValidator(const QByteArray& value);

    // The entry's file does not exist, or is the one the download made and no larger than
    // the content.
    static bool isOwnFile(const Entry& entry);
    static FileIdentity identityOf(const struct stat& info);

private:
    bool isInside(const QString& folder, const QString& root) const;

    QString m_file;
    QStringList m_roots;
    bool m_withPickedFolders = false;
};

} // namespace Corvane::Platform
