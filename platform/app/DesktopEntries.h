#pragma once

#include <QString>
#include <QStringList>

namespace Corvane::Platform {

// The app's launcher entries for single items: one XDG desktop entry per item in
// <applications folder>/<application id>-tile-<id>.desktop, the id base64url-encoded so
// that no server id can steer the file's name or place. Each entry starts the program with
// its arguments.
//
// Writes are whole-file (temporary file, then rename): a failed write leaves no entry. Texts
// go into the keys escaped as the desktop-entry format asks (Exec quoting, string escapes),
// with line breaks and other control characters dropped, so every entry has exactly one
// line per key. Local file operations, synchronous; any thread, one object per thread.
class DesktopEntries {
public:
    // What one entry holds: the name the launcher shows, the arguments after the program,
    // and the icon (an absolute file path or an icon theme name).
    struct Entry {
        QString name;
        QStringList arguments;
        QString icon;
    };

    // The entries of $XDG_DATA_HOME/applications, starting this process's executable.
    DesktopEntries();
    DesktopEntries(QString applicationsFolder, QString program);

    // The entry file's path; empty when id is empty or too long for a file name.
    QString filePath(const QString& id) const;
    bool exists(const QString& id) const;
    // Creates or replaces the entry of id; false when nothing was written.
    bool write(const QString& id, const Entry& entry) const;
    // False when there was no entry or it could not be removed.
    bool remove(const QString& id) const;

    // The file's text for entry.
    QByteArray entryText(const Entry& entry) const;
    // The Exec value for program and arguments: each argument with a reserved character in
    // double quotes (", `, $ and \ escaped), "%" doubled, then escaped as a string value.
    static QString execValue(const QString& program, const QStringList& arguments);

private:
    QString m_folder;
    QString m_program;
};

} // namespace Corvane::Platform
