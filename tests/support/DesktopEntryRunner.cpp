/*
 * Turns a desktop entry file into processes a test can start, applying the launcher's rules
 * strictly and without a shell. The constructor reads the whole file once, keeps the raw keys of
 * one group and stores the first problem as a text. Commands are worked out on request in a fixed
 * order: the string escapes of Exec are undone, the result is split into words, and field codes
 * are expanded word by word. Undoing the escapes first matters, because quoting has a backslash
 * rule of its own that works on what the first step leaves.
 */
#include "tests/support/DesktopEntryRunner.h"

#include <QFile>
#include <QProcess>

namespace Corvane::Tests {

namespace {

const QString Group = QStringLiteral("Desktop Entry");
// The space is listed although the check on unquoted text never meets it, since a space ends the
// word first.
const QString Reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
const QString EscapedInQuotes = QStringLiteral("\"`$\\");
const QString Deprecated = QStringLiteral("dDnNvm");

// Returns false in every case so that a bool function can report and leave in one statement; error
// may be null when the caller wants no text.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// One argument of Exec as read: its text with %% and the embeddable codes still in it, or a
// standalone code, and whether it was quoted.
struct Word {
    QString text;
    // When set, the text is final: its backslash escapes and %% are already undone, so it must not
    // go through field code expansion again.
    bool quoted = false;
};

// Splits Exec at runs of spaces into words. For example, run "a b" %f gives run, a b (quoted) and
// %f. On failure words may already hold the arguments read so far, so the caller has to discard
// them.
bool splitWords(const QString& exec, QList<Word>& words, QString* error)
{
    qsizetype i = 0;
    const qsizetype n = exec.size();
    while (i < n) {
        if (exec[i] == u' ') {
            ++i;
            continue;
        }
        Word word;
        // A quote opens an argument only as its first character; one in the middle of an unquoted
        // word is refused as a reserved character.
        if (exec[i] == u'"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = exec[i];
                if (c == u'\\') {
                    // Also catches a backslash as the very last character, before exec[i + 1] is
                    // read.
                    if (i + 1 >= n || !EscapedInQuotes.contains(exec[i + 1]))
                        return fail(error,
                                    QStringLiteral("a backslash inside quotes escapes only \" ` $ \\ (at %1)").arg(i));
                    word.text += exec[i + 1];
                    i += 2;
                    continue;
                }
                if (c == u'"') {
                    closed = true;
                    ++i;
                    break;
                }
                if (c == u'`' || c == u'$')
                    return fail(error, QStringLiteral("%1 inside quotes must be escaped (at %2)").arg(c).arg(i));
                if (c == u'%') {
                    // The percent sign is undone here because quoted words skip expandWord, so
                    // "100%%" reaches the program as 100%.
                    if (i + 1 < n && exec[i + 1] == u'%') {
                        word.text += u'%';
                        i += 2;
                        continue;
                    }
                    return fail(error, QStringLiteral("a field code inside quotes (at %1)").arg(i));
                }
                word.text += c;
                ++i;
            }
            if (!closed)
                return fail(error, QStringLiteral("a quote is not closed"));
            // Text glued to the closing quote, as in "a"b, is refused rather than joined the way a
            // shell would do it.
            if (i < n && exec[i] != u' ')
                return fail(error, QStringLiteral("a quoted argument goes on after its closing quote (at %1)").arg(i));
        } else {
            while (i < n && exec[i] != u' ') {
                const QChar c = exec[i];
                if (Reserved.contains(c))
                    return fail(error,
                                QStringLiteral("the reserved character %1 is not quoted (at %2)")
                                    .arg(c == u'\t'       ? QStringLiteral("\\t")
                                             : c == u'\n' ? QStringLiteral("\\n")
                                                          : QString(c))
                                    .arg(i));
                word.text += c;
                ++i;
            }
        }
        words << word;
    }
    return true;
}

// Expands the field codes of an unquoted word; appends what it gives to arguments.
bool expandWord(const QString& text, const DesktopEntryRunner::Context& context, const QString& single,
                QStringList& arguments, QString* error)
{
    // These codes may give any number of arguments, so they are handled only when they are the
    // whole word. With no files %F adds nothing, and %i without an icon adds neither --icon nor an
    // empty argument.
    if (text.size() == 2 && text[0] == u'%') {
        switch (text[1].unicode()) {
        case u'F': arguments << context.launch.files; return true;
        case u'U': arguments << context.launch.urls; return true;
        case u'i':
            if (!context.icon.isEmpty())
                arguments << QStringLiteral("--icon") << context.icon;
            return true;
        default: break;
        }
    }
    QString expanded;
    // Tells a word that was nothing but codes from one with text of its own, where %% counts as
    // text. Only the former may vanish when it expands to nothing.
    bool onlyCodes = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            expanded += text[i];
            onlyCodes = false;
            continue;
        }
        if (i + 1 >= text.size())
            return fail(error, QStringLiteral("a lone % ends an argument"));
        const QChar code = text[++i];
        switch (code.unicode()) {
        case u'%':
            expanded += u'%';
            onlyCodes = false;
            break;
        case u'f':
        // For a launch without files or URLs single is empty, so --open=%f becomes --open= while a
        // bare %f leaves no argument.
        case u'u': expanded += single; break;
        case u'c': expanded += context.name; break;
        case u'k': expanded += context.location; break;
        case u'F':
        case u'U':
        case u'i': return fail(error, u'%' + QString(code) + QStringLiteral(" stands only as an argument of its own"));
        default:
            // A deprecated code adds no text and leaves onlyCodes alone, so a word such as %d
            // disappears while x%d becomes x.
            if (Deprecated.contains(code))
                break;
            return fail(error, QStringLiteral("an unknown field code %") + code);
        }
    }
    if (!onlyCodes || !expanded.isEmpty())
        arguments << expanded;
    return true;
}

// Which of %f %u %F %U a word holds, if any (0 for none).
QChar launchCode(const Word& word)
{
    // Quoted text can hold a literal %f, left from %%f when the quotes were read, and that is not
    // a code.
    if (word.quoted)
        return QChar();
    for (qsizetype i = 0; i + 1 < word.text.size(); ++i) {
        if (word.text[i] != u'%')
            continue;
        const QChar code = word.text[i + 1];
        if (code == u'f' || code == u'u' || code == u'F' || code == u'U')
            return code;
        // Steps over the character after the percent sign as well, so that in %%f the second % is
        // not taken for the start of %f.
        ++i;
    }
    return QChar();
}

} // namespace

// Stops at the first problem found and leaves its text in m_error, which commands() checks before
// it uses any key.
DesktopEntryRunner::DesktopEntryRunner(const QString& path) : m_path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("the entry cannot be read: ") + file.errorString();
        return;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QString group;
    bool first = true;
    for (qsizetype number = 0; number < lines.size(); ++number) {
        QString line = lines[number];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // A comment line needs its # in the first column; blank lines and comments may also stand
        // before the first group.
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']')) {
                m_error = QStringLiteral("line %1: a group header without its closing bracket").arg(number + 1);
                return;
            }
            // For "[Desktop Entry]", 15 characters long, this takes 13 from index 1, which drops
            // both brackets.
            group = line.mid(1, line.size() - 2);
            if (first && group != Group) {
                m_error = QStringLiteral("the first group is \"%1\", not \"Desktop Entry\"").arg(group);
                return;
            }
            first = false;
            continue;
        }
        if (first) {
            m_error = QStringLiteral("line %1: a key before the \"Desktop Entry\" group").arg(number + 1);
            return;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Zero is refused too, since a line that starts with the equals sign has no key.
        if (equals <= 0) {
            m_error = QStringLiteral("line %1: neither a key nor a group").arg(number + 1);
            return;
        }
        // Lines of other groups must still have the form of a key, but their values are not kept,
        // so the same key may come again there.
        if (group != Group)
            continue;
        const QString key = line.left(equals).trimmed();
        if (m_keys.contains(key)) {
            m_error = QStringLiteral("the key %1 comes twice").arg(key);
            return;
        }
        // Blanks after the equals sign are no part of the value.
        qsizetype start = equals + 1;
        while (start < line.size() && line[start] == u' ')
            ++start;
        // The value stays raw, with its escapes; value() and commands() undo them when they read
        // it, so they must not be undone here as well.
        m_keys.insert(key, line.mid(start));
    }
    if (first)
        m_error = QStringLiteral("no \"Desktop Entry\" group");
    else if (m_keys.value(QStringLiteral("Type")) != u"Application")
        m_error = QStringLiteral("the entry's Type is not Application");
    else if (!m_keys.contains(QStringLiteral("Exec")))
        m_error = QStringLiteral("the entry has no Exec key");
    else if (m_keys.value(QStringLiteral("Terminal")) == u"true")
        m_error = QStringLiteral("the entry asks for a terminal");
    else if (value(QStringLiteral("Name")).isEmpty())
        m_error = QStringLiteral("the entry has no Name a launcher could show");
}

// A wrong escape and a missing key both read as null here, which is why the constructor reports a
// badly escaped Name as no Name.
QString DesktopEntryRunner::value(const QString& key) const
{
    const auto found = m_keys.constFind(key);
    return found == m_keys.cend() ? QString() : unescapeString(*found, nullptr);
}

QList<DesktopEntryRunner::Command> DesktopEntryRunner::commands(const Launch& launch, QString* error) const
{
    if (!m_error.isEmpty()) {
        fail(error, m_error);
        return {};
    }
    QString why;
    const QString exec = unescapeString(m_keys.value(QStringLiteral("Exec")), &why);
    // Null means a failed escape. An Exec that is merely empty is not null and goes on to
    // parseExec, which reports it in its own words.
    if (exec.isNull()) {
        fail(error, QStringLiteral("Exec: ") + why);
        return {};
    }
    const Context context{launch, value(QStringLiteral("Icon")), value(QStringLiteral("Name")), m_path};
    return parseExec(exec, context, error);
}

bool DesktopEntryRunner::start(QProcess& process, const Launch& launch, QString* error) const
{
    const QList<Command> found = commands(launch, error);
    // The error is already set, because commands() gives an empty list only after a failure.
    if (found.isEmpty())
        return false;
    // Happens when Exec takes a single file or URL and the launch has several: three files with %f
    // give three commands, and one process cannot run them all.
    if (found.size() != 1)
        return fail(error, QStringLiteral("the launch gives %1 commands").arg(found.size()));
    const QString folder = value(QStringLiteral("Path"));
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(found.first().program, found.first().arguments);
    // Blocks the calling thread for up to ten seconds until the program has started; it does not
    // wait for it to finish.
    if (!process.waitForStarted(10000))
        return fail(error, QStringLiteral("%1 did not start: %2").arg(found.first().program, process.errorString()));
    return true;
}

QString DesktopEntryRunner::unescapeString(const QString& raw, QString* error)
{
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'\\') {
            text += raw[i];
            continue;
        }
        if (i + 1 >= raw.size()) {
            fail(error, QStringLiteral("a backslash ends the value"));
            return QString();
        }
        // Moves on to the character after the backslash, so both are consumed together: of two
        // backslashes the second is not read as the start of another escape.
        switch (raw[++i].unicode()) {
        case u's': text += u' '; break;
        case u'n': text += u'\n'; break;
        case u't': text += u'\t'; break;
        case u'r': text += u'\r'; break;
        case u'\\': text += u'\\'; break;
        default:
            fail(error, QStringLiteral("\\%1 is no escape of a string value (at %2)").arg(raw[i]).arg(i - 1));
            return QString();
        }
    }
    // Not null, so an empty value reads apart from a failure.
    return text.isNull() ? QStringLiteral("") : text;
}

QList<DesktopEntryRunner::Command> DesktopEntryRunner::parseExec(const QString& exec, const Context& context,
                                                                 QString* error)
{
    QList<Word> words;
    if (!splitWords(exec, words, error))
        return {};
    if (words.isEmpty()) {
        fail(error, QStringLiteral("Exec is empty"));
        return {};
    }
    // Stays null while no word has held a launch code, and then decides whether Exec is run once
    // or once per file or URL.
    QChar code;
    for (const Word& word : std::as_const(words)) {
        const QChar found = launchCode(word);
        if (found.isNull())
            continue;
        if (!code.isNull()) {
            fail(error, QStringLiteral("more than one of %f %u %F %U"));
            return {};
        }
        code = found;
    }
    // A single file or URL per command: one command each, or one with nothing.
    QStringList singles{QString()};
    // With no files or URLs singles keeps its one null entry, so the loop below still runs once
    // and gives a command without that argument.
    if (code == u'f' && !context.launch.files.isEmpty())
        singles = context.launch.files;
    else if (code == u'u' && !context.launch.urls.isEmpty())
        singles = context.launch.urls;
    QList<Command> commands;
    for (const QString& single : std::as_const(singles)) {
        QStringList arguments;
        for (const Word& word : std::as_const(words)) {
            // Added unconditionally, so an empty pair of quotes passes an empty argument, unlike a
            // code that expands to nothing.
            if (word.quoted)
                arguments << word.text;
            else if (!expandWord(word.text, context, single, arguments, error))
                return {};
        }
        // Checked after expansion, since a first word made of codes can vanish and a quoted one
        // can be empty.
        if (arguments.isEmpty() || arguments.first().isEmpty()) {
            fail(error, QStringLiteral("Exec names no program"));
            return {};
        }
        // Braced initialisers are evaluated from left to right, so takeFirst() has removed the
        // program before the remaining arguments are copied.
        commands << Command{arguments.takeFirst(), arguments};
    }
    return commands;
}

} // namespace Corvane::Tests
