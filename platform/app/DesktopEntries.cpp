/*
 * Maps an id and an entry to a desktop file on disk, and finds or deletes that file again.
 * filePath derives the path from the id alone, so exists, write and remove agree on it without
 * keeping a list, and an empty path makes all three return false. write has entryText build the
 * complete text first, with execValue applying two levels of escaping to the command line, and
 * then puts the file in place with a single commit.
 */
#include "platform/app/DesktopEntries.h"

#include "platform/app/AppIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace Corvane::Platform {

namespace {

constexpr qsizetype MaxFileNameBytes = 255;

// One line per key: line breaks, tabs and the other control characters go.
QString withoutControls(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A matching character is dropped without a space in its place, so a name of "a", line
        // feed, "b" becomes "ab". U+2028 and U+2029 are the Unicode line and paragraph separators.
        if (u < 0x20 || u == 0x7F || u == 0x2028 || u == 0x2029)
            continue;
        kept += c;
    }
    return kept;
}

// The escapes of a string value: only the backslash, the line breaks are gone already.
QString stringValue(const QString& text) { return withoutControls(text).replace(u'\\', QLatin1String("\\\\")); }

bool needsQuotes(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument is written as "", otherwise it would vanish between the joining spaces and
    // shift the arguments after it.
    if (argument.isEmpty())
        return true;
    for (const QChar c : argument) {
        if (reserved.contains(c))
            return true;
    }
    return false;
}

QString quotedArgument(const QString& argument)
{
    QString quoted;
    if (needsQuotes(argument)) {
        quoted += u'"';
        for (const QChar c : argument) {
            // The argument $5 becomes "\$5" here; execValue then doubles the backslash, so the
            // file holds "\\$5".
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        quoted += u'"';
    } else {
        quoted = argument;
    }
    // "%" starts a field code of the launcher.
    return quoted.replace(u'%', QLatin1String("%%"));
}

} // namespace

DesktopEntries::DesktopEntries()
    : DesktopEntries(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                         + QStringLiteral("/applications"),
                     QCoreApplication::applicationFilePath())
{
}

DesktopEntries::DesktopEntries(QString applicationsFolder, QString program)
    : m_folder(std::move(applicationsFolder)), m_program(std::move(program))
{
}

QString DesktopEntries::filePath(const QString& id) const
{
    if (id.isEmpty() || m_folder.isEmpty())
        return QString();
    // The id "a/b" becomes "YS9i": three UTF-8 bytes give four characters, and the URL alphabet
    // has no slash that could lead into another folder.
    const QString fileName = AppIdentity::ApplicationId + QStringLiteral("-tile-")
        + QString::fromLatin1(id.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals))
        + QStringLiteral(".desktop");
    if (fileName.size() > MaxFileNameBytes)
        return QString();
    return QDir(m_folder).filePath(fileName);
}

bool DesktopEntries::exists(const QString& id) const
{
    const QString path = filePath(id);
    return !path.isEmpty() && QFile::exists(path);
}

bool DesktopEntries::write(const QString& id, const Entry& entry) const
{
    const QString path = filePath(id);
    if (path.isEmpty() || !QDir().mkpath(m_folder))
        return false;
    const QByteArray text = entryText(entry);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Leaving before commit discards the temporary file, so an entry already at this path stays as
    // it was.
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool DesktopEntries::remove(const QString& id) const
{
    const QString path = filePath(id);
    return !path.isEmpty() && QFile::remove(path);
}

QByteArray DesktopEntries::entryText(const Entry& entry) const
{
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.5\n");
    text += QStringLiteral("Name=") + stringValue(entry.name) + u'\n';
    text += QStringLiteral("Exec=") + execValue(m_program, entry.arguments) + u'\n';
    // Tested after the control characters are gone: an icon made only of those gives no key, not
    // an empty one.
    if (!withoutControls(entry.icon).isEmpty())
        text += QStringLiteral("Icon=") + stringValue(entry.icon) + u'\n';
    text += QStringLiteral("Terminal=false\nStartupWMClass=corvane\n");
    return text.toUtf8();
}

QString DesktopEntries::execValue(const QString& program, const QStringList& arguments)
{
    // Control characters go before quoting, so an argument of a single tab is already empty when
    // needsQuotes sees it and comes out as "".
    QStringList parts{quotedArgument(withoutControls(program))};
    for (const QString& argument : arguments)
        parts << quotedArgument(withoutControls(argument));
    // The string level of the file: each backslash of the quoting doubles once more.
    return parts.join(u' ').replace(u'\\', QLatin1String("\\\\"));
}

} // namespace Corvane::Platform
