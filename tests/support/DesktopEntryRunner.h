#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class QProcess;

namespace Corvane::Tests {

// A desktop entry read and started the way a desktop's launcher does it, without a shell: the
// Exec line becomes a program and its arguments for QProcess.
//
// The rules are the strict ones of the Desktop Entry format, so an entry a launcher would read
// otherwise (or refuse) fails here with a text that says why:
// - string values: the escapes \s \n \t \r \\ are undone; any other backslash is an error;
// - Exec, after that: arguments split at spaces; an argument with a reserved character
//   (space, tab, line break, " ' \ > < ~ | & ; $ * ? # ( ) `) is quoted whole in double quotes,
//   where " ` $ \ are escaped by a backslash and no other character is;
// - field codes: %% is a percent sign; %f and %u are the launch's single file or URL, %F and
//   %U all of them (one argument each, only as an argument of their own; at most one of the
//   four), %i "--icon" and the Icon key, %c the Name, %k the entry's file; the deprecated
//   %d %D %n %N %v %m are dropped; any other field code, or one inside quotes, is an error.
//   A code that stands alone and expands to nothing leaves no argument.
//
// Local file reads, synchronous; any thread.
class DesktopEntryRunner {
public:
    // What a launch hands to the field codes.
    struct Launch {
        QStringList files;
        QStringList urls;
    };
    struct Command {
        QString program;
        QStringList arguments;
        bool operator==(const Command&) const = default;
    };
    // What the field codes other than the launch's stand for.
    struct Context {
        Launch launch;
        QString icon;
        QString name;
        QString location;
    };

    // Reads the entry file at once.
    explicit DesktopEntryRunner(const QString& path);

    // Empty when the file reads as an application entry that a launcher may start and show
    // (a Name, an Exec, no terminal); what is wrong with it otherwise.
    QString error() const { return m_error; }
    // A key of the "Desktop Entry" group, its string escapes undone; null when absent or
    // wrongly escaped.
    QString value(const QString& key) const;

    // The commands of Exec for a launch: one, or one per file or URL when Exec takes a single
    // one (%f, %u) and the launch has several. Empty, with *error set, when the entry or its
    // Exec breaks a rule.
    QList<Command> commands(const Launch& launch, QString* error) const;
    // Starts the entry's command for a launch in process: program and arguments, no shell, in
    // the entry's Path folder when it names one. False, with *error set, when the entry does
    // not give exactly one command or the program does not start.
    bool start(QProcess& process, const Launch& launch, QString* error) const;

    // The rules on their own. The value of a string key with its escapes undone; null, with
    // *error set, for an escape the format does not know.
    static QString unescapeString(const QString& raw, QString* error);
    // An Exec value (escapes undone) as commands; empty, with *error set, when it breaks a rule.
    static QList<Command> parseExec(const QString& exec, const Context& context, QString* error);

private:
    QString m_path;
    QString m_error;
    // The raw values of the group's keys.
    QHash<QString, QString> m_keys;
};

} // namespace Corvane::Tests
