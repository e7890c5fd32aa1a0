/*
 * Checks a reader and starter of desktop entries against real files in a temporary folder: text
 * goes into a new .desktop file, a DesktopEntryRunner parses it, and its error(), value(),
 * commands() and start() are compared with what was written. The tests with a _data partner run
 * once for each row of it. Errors of the whole entry show in error() after construction, errors of
 * the Exec line when commands() or start() is called. The later tests let DesktopEntries write the
 * launcher first, so that writer and reader check each other, and then start programs for real.
 */
#include "platform/app/DesktopEntries.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/DesktopEntryRunner.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Corvane::Platform::DesktopEntries;
using Corvane::Tests::DesktopEntryRunner;

namespace {

// Stands for the entry's path in the expected lists. The rows are built before their entry is
// written, so the real path is known only in the test, which puts it in.
const QString EntryPlaceholder = QStringLiteral("<entry>");

// Two files and one URL, so that a code for a list and a code for a single item give different
// results. The blank in the first path shows whether an expanded value is split again: it must
// stay one argument.
DesktopEntryRunner::Launch launch()
{
    return {{QStringLiteral("/music/a b.mp3"), QStringLiteral("/music/c.mp3")}, {QStringLiteral("http://h/s?x=1")}};
}

// Puts the program in front of its arguments, so that a row can state the whole command line as
// one list.
QStringList argv(const DesktopEntryRunner::Command& command)
{
    return QStringList{command.program} + command.arguments;
}

} // namespace

class TestDesktopEntryRunner : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the path of a new entry file, or a null string when it can't be written in full. The
    // text goes out as bytes, so line ends and escapes reach the parser just as the test spells
    // them. The file is closed on return, before a runner reads it.
    QString writeEntry(const QByteArray& text)
    {
        // The count goes on across all tests and rows, which share one folder, so no entry
        // replaces an earlier one.
        static int count = 0;
        const QString path = m_dir.filePath(QStringLiteral("e%1.desktop").arg(++count));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return QString();
        return path;
    }
    // Wraps one Exec value in an entry that is otherwise valid, so that only the Exec line can be
    // refused. The Name holds %f on purpose: the %c row shows that a code inside an inserted name
    // stays text.
    QString entryWithExec(const QByteArray& exec)
    {
        return writeEntry("[Desktop Entry]\nType=Application\nName=Station %f One\nIcon=ic\nExec=" + exec + "\n");
    }

private Q_SLOTS:
    // Each raw value is the Exec line as the file holds it, string escapes and all.
    void execGivesTheArguments_data()
    {
        QTest::addColumn<QByteArray>("exec");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("plain words split at spaces")
            << QByteArray("corvane --tile-args radio") << QStringList{"corvane", "--tile-args", "radio"};
        QTest::newRow("a run of spaces is one separator") << QByteArray("a   b") << QStringList{"a", "b"};
        QTest::newRow("a quoted argument keeps its blanks and reserved characters")
            << QByteArray("a \"b c;d|e&f(g)'h'~*?#<>\"") << QStringList{"a", "b c;d|e&f(g)'h'~*?#<>"};
        QTest::newRow("quote, backtick, dollar and backslash escaped inside quotes")
            << QByteArray("a \"q\\\\\"b\\\\`c\\\\$d\\\\\\\\e\"") << QStringList{"a", "q\"b`c$d\\e"};
        QTest::newRow("an empty quoted argument stays") << QByteArray("a \"\" b") << QStringList{"a", "", "b"};
        // The order of the levels decides here: a\sb turns into "a b" before the split and gives
        // two arguments, while the same escape inside quotes gives a blank within one argument.
        QTest::newRow("the string escape \\s is a space before the split")
            << QByteArray("a\\sb \"c\\sd\"") << QStringList{"a", "b", "c d"};
        QTest::newRow("%% is a percent sign, quoted or not")
            << QByteArray("a 50%% \"x%%y z\"") << QStringList{"a", "50%", "x%y z"};
        QTest::newRow("%F gives every file, one argument each")
            << QByteArray("a %F") << QStringList{"a", "/music/a b.mp3", "/music/c.mp3"};
        QTest::newRow("%u gives the single URL") << QByteArray("a %u") << QStringList{"a", "http://h/s?x=1"};
        QTest::newRow("%U gives every URL") << QByteArray("a %U b") << QStringList{"a", "http://h/s?x=1", "b"};
        QTest::newRow("a code inside a word expands in place")
            << QByteArray("a --open=%u") << QStringList{"a", "--open=http://h/s?x=1"};
        QTest::newRow("%i gives --icon and the Icon key") << QByteArray("a %i") << QStringList{"a", "--icon", "ic"};
        // The name has blanks and a %f, and the launch has files, yet the result is one argument
        // with its text unchanged. An expanded value is neither split nor expanded again.
        QTest::newRow("%c gives the Name as one argument, its own codes not expanded")
            << QByteArray("a %c") << QStringList{"a", "Station %f One"};
        QTest::newRow("%k gives the entry's file") << QByteArray("a %k") << QStringList{"a", EntryPlaceholder};
        // Dropped codes leave no empty arguments behind, unlike the "" of the row above that keeps
        // one.
        QTest::newRow("deprecated codes are dropped") << QByteArray("a %d %D %n %N %v %m b") << QStringList{"a", "b"};
    }
    void execGivesTheArguments()
    {
        QFETCH(QByteArray, exec);
        QFETCH(QStringList, expected);
        const QString path = entryWithExec(exec);
        // Changes the %k row alone, as no other row holds the placeholder.
        expected.replaceInStrings(EntryPlaceholder, path);
        const DesktopEntryRunner entry(path);
        QCOMPARE(entry.error(), QString());
        QString error;
        const auto commands = entry.commands(launch(), &error);
        QCOMPARE(error, QString());
        // One command although the launch has two files: no Exec line of these rows uses %f, the
        // code that starts a program once per file.
        QCOMPARE(commands.size(), 1);
        QCOMPARE(argv(commands.first()), expected);
    }

    void execBreakingARuleIsRefused_data()
    {
        QTest::addColumn<QByteArray>("exec");
        QTest::addColumn<QString>("why");
        QTest::newRow("an unquoted dollar") << QByteArray("a $HOME") << "reserved character $";
        QTest::newRow("an unquoted semicolon") << QByteArray("a b;rm") << "reserved character ;";
        QTest::newRow("single quotes are no quoting") << QByteArray("a 'b c'") << "reserved character '";
        QTest::newRow("an unquoted tilde") << QByteArray("a ~/x") << "reserved character ~";
        // The file holds a backslash and a t, which the string level turns into a tab. An unquoted
        // tab is refused rather than taken as a separator, and the message prints it as \t.
        QTest::newRow("an unquoted tab") << QByteArray("a\\tb") << "reserved character \\t";
        QTest::newRow("a quote that is not closed") << QByteArray("a \"b c") << "not closed";
        QTest::newRow("a quote inside a word") << QByteArray("a b\"c\"") << "reserved character \"";
        QTest::newRow("a quoted argument that goes on") << QByteArray("a \"b\"c") << "goes on after";
        // The file holds \\n, so a backslash and an n are left after the string level. Inside
        // quotes a backslash may stand only before the characters of the escaped row above, and n
        // is none of them.
        QTest::newRow("a backslash inside quotes before another character")
            << QByteArray("a \"b\\\\nc\"") << "escapes only";
        QTest::newRow("an unescaped dollar inside quotes") << QByteArray("a \"$x\"") << "$ inside quotes";
        QTest::newRow("an unescaped backtick inside quotes") << QByteArray("a \"`x`\"") << "` inside quotes";
        // With one backslash the error belongs to the string level, before quoting is looked at.
        // The valid spelling in the file is \\$.
        QTest::newRow("the string level knows no \\$") << QByteArray("a \"\\$x\"") << "\\$ is no escape";
        QTest::newRow("a backslash at the end of the value") << QByteArray("a b\\") << "backslash ends";
        // Only %% may stand inside quotes; a code that expands may not.
        QTest::newRow("a field code inside quotes") << QByteArray("a \"%f\"") << "inside quotes";
        QTest::newRow("an unknown field code") << QByteArray("a %x") << "unknown field code %x";
        QTest::newRow("a lone percent sign") << QByteArray("a 5%") << "lone %";
        QTest::newRow("%F inside a word") << QByteArray("a --all=%F") << "%F stands only";
        QTest::newRow("%i inside a word") << QByteArray("a x%i") << "%i stands only";
        QTest::newRow("two of the launch's codes") << QByteArray("a %f %U") << "more than one";
        // The key is there but has no value, which is told apart from an entry without the key
        // ("no Exec").
        QTest::newRow("an empty Exec") << QByteArray("") << "Exec is empty";
        QTest::newRow("no program before the codes") << QByteArray("%f") << "no program";
    }
    void execBreakingARuleIsRefused()
    {
        QFETCH(QByteArray, exec);
        QFETCH(QString, why);
        const DesktopEntryRunner entry(entryWithExec(exec));
        QString error;
        // An empty launch is enough for a refusal: the rules hold for the Exec line itself, so "a
        // %f %U" fails even when there is nothing to put in.
        QCOMPARE(entry.commands(DesktopEntryRunner::Launch{}, &error), QList<DesktopEntryRunner::Command>());
        QVERIFY2(error.contains(why), qPrintable(error));
        // start() has to refuse the same line with the process left as it was, not run the part of
        // the line that could be read.
        QProcess process;
        QVERIFY(!entry.start(process, {}, &error));
        QCOMPARE(process.state(), QProcess::NotRunning);
    }

    void entryThatIsNoLauncherIsRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("why");
        QTest::newRow("another group first") << QByteArray("[Other]\nType=Application\nExec=a\n") << "first group";
        QTest::newRow("a key before any group") << QByteArray("Exec=a\n[Desktop Entry]\n") << "before";
        QTest::newRow("no Exec") << QByteArray("[Desktop Entry]\nType=Application\nName=x\n") << "no Exec";
        // Type and Exec are both present, so only the value of Type can stop it. Like several rows
        // here the entry also lacks a Name, and the message must still speak of the row's own
        // subject.
        QTest::newRow("a link is not started") << QByteArray("[Desktop Entry]\nType=Link\nURL=x\nExec=a\n") << "Type";
        QTest::newRow("a key twice") << QByteArray("[Desktop Entry]\nType=Application\nExec=a\nExec=b\n") << "twice";
        QTest::newRow("a terminal program")
            << QByteArray("[Desktop Entry]\nType=Application\nExec=a\nTerminal=true\n") << "terminal";
        // An empty Name counts as a missing one: this row and the next expect the same message.
        QTest::newRow("a name that is empty")
            << QByteArray("[Desktop Entry]\nType=Application\nName=\nExec=a\n") << "no Name";
        QTest::newRow("no name at all") << QByteArray("[Desktop Entry]\nType=Application\nExec=a\n") << "no Name";
        QTest::newRow("a line that is neither") << QByteArray("[Desktop Entry]\nType=Application\nExec\n") << "neither";
    }
    void entryThatIsNoLauncherIsRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, why);
        const DesktopEntryRunner entry(writeEntry(text));
        QVERIFY2(entry.error().contains(why), qPrintable(entry.error()));
        QString error;
        QVERIFY(entry.commands({}, &error).isEmpty());
        // commands() passes on the error found at construction, so a caller that skips error()
        // still learns the reason.
        QCOMPARE(error, entry.error());
    }

    void groupsCommentsAndBlanksAroundTheKeys()
    {
        // One text mixes what a parser has to put up with: a comment and a blank line before the
        // group, CR LF beside LF, blanks around the equals sign, a localised key and a second
        // group. The Exec of that second group must neither replace the first one nor count as a
        // key given twice.
        const DesktopEntryRunner entry(writeEntry("# a comment\n\n[Desktop Entry]\r\nType = Application\r\n"
                                                  "Name[de]=Sender\nName=  Station\\sOne\nExec=a b\n"
                                                  "[Desktop Action x]\nExec=c\n"));
        QCOMPARE(entry.error(), QString());
        QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Station One"));
        QCOMPARE(entry.value(QStringLiteral("Name[de]")), QStringLiteral("Sender"));
        // A key that is not there reads as a null string, which a caller can tell from an empty
        // value.
        QVERIFY(entry.value(QStringLiteral("Icon")).isNull());
        QString error;
        const auto commands = entry.commands({}, &error);
        QCOMPARE(commands.size(), 1);
        QCOMPARE(argv(commands.first()), (QStringList{"a", "b"}));
    }

    // A program that takes one file is started once per file; start() wants one command.
    void singleFileCodeGivesOneCommandPerFile()
    {
        const DesktopEntryRunner entry(entryWithExec("a --x %f"));
        QString error;
        const auto commands = entry.commands(launch(), &error);
        QCOMPARE(commands.size(), 2);
        QCOMPARE(argv(commands[0]), (QStringList{"a", "--x", "/music/a b.mp3"}));
        QCOMPARE(argv(commands[1]), (QStringList{"a", "--x", "/music/c.mp3"}));
        // Without files the code vanishes and the program is still started once, not zero times.
        const auto none = entry.commands({}, &error);
        QCOMPARE(none.size(), 1);
        QCOMPARE(argv(none.first()), (QStringList{"a", "--x"}));
        QProcess process;
        // start() has one process to give, so two files with %f are refused instead of starting
        // the first and dropping the second.
        QVERIFY(!entry.start(process, launch(), &error));
        QVERIFY2(error.contains(QStringLiteral("2 commands")), qPrintable(error));
    }

    // What the pinned launchers write reads back as the program, the tile's arguments and the
    // name, whatever the server's texts hold.
    void pinnedLaunchersReadBack_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::newRow("plain") << QStringLiteral("/usr/bin/corvane") << QStringLiteral("Radio One")
                               << QStringLiteral("s12345");
        // The name ends in a backslash and an s as plain text. The writer has to escape the
        // backslash, or the reader would make a blank of the pair.
        QTest::newRow("a station name with quotes, dollars, backslashes and spaces")
            << QStringLiteral("/usr/bin/corvane") << QStringLiteral("Radio \"Ost\" $5 \\ back\\slash \\s")
            << QStringLiteral("s \"1\" $x \\y `z`");
        QTest::newRow("shell characters in the id stay one argument")
            << QStringLiteral("/usr/bin/corvane") << QStringLiteral("R;|&") << QStringLiteral("a;rm -rf ~|x&$(y)>z<w#");
        // The id must come back as 50%f %U %%, so the writer has to double each percent sign: the
        // reader halves %% and would expand or refuse the rest.
        QTest::newRow("percent signs are no field codes")
            << QStringLiteral("/usr/bin/corvane") << QStringLiteral("100% Radio %c") << QStringLiteral("50%f %U %%");
        // The blank and the dollar are in the program's own path, so the first word of the Exec
        // line needs quoting like an argument.
        QTest::newRow("a program in a folder with blanks and a dollar")
            << QStringLiteral("/opt/My Apps $1/corvane") << QStringLiteral("R") << QStringLiteral("s1");
        QTest::newRow("letters beyond ASCII")
            << QStringLiteral("/usr/bin/corvane") << QString::fromUtf8("Радио «Ñ»") << QString::fromUtf8("ид 1");
    }
    void pinnedLaunchersReadBack()
    {
        QFETCH(QString, program);
        QFETCH(QString, name);
        QFETCH(QString, id);
        // Nothing here makes the applications folder, so write() has to do it.
        const DesktopEntries entries(m_dir.filePath(QStringLiteral("applications")), program);
        const QStringList arguments{QStringLiteral("--tile-args"), QStringLiteral("radio"), QStringLiteral("--tile-id"),
                                    id};
        // The icon path has a dollar too, but it is no part of the Exec line: it must read back
        // without any quoting.
        QVERIFY(entries.write(id, {name, arguments, QStringLiteral("/icons/logo $1.png")}));
        const DesktopEntryRunner entry(entries.filePath(id));
        QCOMPARE(entry.error(), QString());
        QCOMPARE(entry.value(QStringLiteral("Name")), name);
        QCOMPARE(entry.value(QStringLiteral("Icon")), QStringLiteral("/icons/logo $1.png"));
        QString error;
        const auto commands = entry.commands({}, &error);
        QCOMPARE(error, QString());
        QCOMPARE(commands.size(), 1);
        QCOMPARE(commands.first().program, program);
        QCOMPARE(commands.first().arguments, arguments);
        QVERIFY(entries.remove(id));
    }

    // The program gets the arguments as they are: nothing in them runs.
    void runsTheProgramWithoutAShell()
    {
        // Python serves as the program because it can print its arguments as JSON, which keeps
        // blanks, quotes and empty strings apart where plain output would blur them.
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        // An empty folder of its own as working folder: a file that shows up in it can only come
        // from a command hidden in the arguments.
        const QString work = m_dir.filePath(QStringLiteral("work"));
        QVERIFY(QDir().mkpath(work));
        const DesktopEntries entries(m_dir.filePath(QStringLiteral("applications")), python);
        // For -c Python puts "-c" in sys.argv[0], so the slice from 1 on holds just the given
        // arguments.
        const QString script = QStringLiteral("import json, sys; print(json.dumps(sys.argv[1:]))");
        // Each form a shell would act on is here: $(...), backticks, a pipe and an ampersand. The
        // last two arguments would be split or lost if the line were joined and parsed again.
        const QStringList given{QStringLiteral("--tile-id"), QStringLiteral("$(touch made);`touch made2`|touch made3&"),
                                QStringLiteral("two words"), QStringLiteral("")};
        QVERIFY(entries.write(QStringLiteral("run"), {QStringLiteral("Run"), QStringList{"-c", script} + given, {}}));

        const DesktopEntryRunner entry(entries.filePath(QStringLiteral("run")));
        QProcess process;
        process.setWorkingDirectory(work);
        QString error;
        QVERIFY2(entry.start(process, {}, &error), qPrintable(error));
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QJsonArray printed = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
        QStringList received;
        for (const auto& value : printed)
            received << value.toString();
        QCOMPARE(received, given);
        // None of the three touch commands left its file, so nothing in the arguments was run.
        QCOMPARE(QDir(work).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    }

    void entryPathIsTheWorkingFolder()
    {
        // The blank in the folder's name shows that Path is taken as one whole value and not split
        // like Exec.
        const QString folder = m_dir.filePath(QStringLiteral("in here"));
        QVERIFY(QDir().mkpath(folder));
        const DesktopEntryRunner entry(
            writeEntry("[Desktop Entry]\nType=Application\nName=pwd\nExec=pwd\nPath=" + folder.toUtf8() + "\n"));
        QProcess process;
        QString error;
        QVERIFY2(entry.start(process, {}, &error), qPrintable(error));
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), folder);
    }

    void programThatDoesNotStartIsAnError()
    {
        // The line is valid, so commands() has no objection. start() itself must wait for the
        // outcome and report it, as the caller can't learn it from the syntax.
        const DesktopEntryRunner entry(entryWithExec("/nonexistent/corvane --x"));
        QProcess process;
        QString error;
        QVERIFY(!entry.start(process, {}, &error));
        QVERIFY2(error.contains(QStringLiteral("did not start")), qPrintable(error));
    }
};

CORVANE_TEST_MAIN(TestDesktopEntryRunner)
#include "tst_DesktopEntryRunner.moc"
