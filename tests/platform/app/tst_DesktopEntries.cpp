/*
 * Checks how DesktopEntries turns ids into file names and texts into entries, and how it writes,
 * finds and removes the files. The text tests read an entry back: keyLines picks out the values of
 * one key, and launcherArguments undoes the Exec escaping, so expectations are written as plain
 * arguments. All tests share one temporary data home; init empties its applications folder before
 * each test and each row, so none can build on another's files.
 */
#include "platform/app/DesktopEntries.h"
#include "tests/helpers/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using Corvane::Platform::DesktopEntries;

namespace {

// Splits at line feeds only, so a break that slipped into a value shows up as a line of its own.
QStringList linesOf(const QByteArray& text) { return QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts); }

// Returns every value of the key, not just the first, so that a test can count repeated keys. The
// "=" is part of the match, which keeps a longer key with the same beginning out.
QStringList keyLines(const QByteArray& text, const QString& key)
{
    QStringList found;
    for (const QString& line : linesOf(text)) {
        if (line.startsWith(key + u'='))
            found << line.mid(key.size() + 1);
    }
    return found;
}

// How a launcher reads an Exec value back: string escapes first, then "%%", then the
// quoting, where a backslash inside double quotes takes the next character as it is.
QStringList launcherArguments(const QString& value)
{
    QString unescaped;
    // Both layers use backslashes, so one inside a quoted argument is written as four: this pass
    // turns them into two, and the quoting pass below turns those into one.
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == u's' ? QChar(u' ') : next;
        } else {
            unescaped += value[i];
        }
    }
    // A lone percent sign would begin a field code, so "50%f" is stored as "50%%f" and becomes
    // "50%f" again here.
    unescaped.replace(QLatin1String("%%"), QLatin1String("%"));
    QStringList arguments;
    QString current;
    bool inQuotes = false;
    // Tells an empty argument from none: a pair of quotes sets it while current stays empty,
    // whereas a second blank in a row adds nothing.
    bool started = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (inQuotes) {
            if (c == u'\\' && i + 1 < unescaped.size())
                current += unescaped[++i];
            else if (c == u'"')
                inQuotes = false;
            else
                current += c;
        } else if (c == u' ') {
            if (started)
                arguments << current;
            current.clear();
            started = false;
        } else if (c == u'"') {
            inQuotes = true;
            started = true;
        } else {
            current += c;
            started = true;
        }
    }
    // The last argument has no blank after it to close it.
    if (started)
        arguments << current;
    return arguments;
}

} // namespace

class TestDesktopEntries : public QObject {
    Q_OBJECT

    QTemporaryDir m_dataHome;

    QString folder() const { return m_dataHome.filePath(QStringLiteral("applications")); }
    // Builds a new object on each call, so what one call leaves for the next exists only as files.
    // The fixed program path is what the Exec tests expect as first argument.
    DesktopEntries entries() const { return DesktopEntries(folder(), QStringLiteral("/usr/bin/corvane")); }

private Q_SLOTS:
    // Removes the folder itself too, so a successful write has to create it.
    void init() { QDir(folder()).removeRecursively(); }

    void fileNameStaysInTheFolder_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("a plain id") << "s12345";
        QTest::newRow("parent steps and a line break cannot leave the folder") << "../x\nExec=rm";
        QTest::newRow("slashes are no folders") << "a/b/../../c";
        QTest::newRow("a leading dot makes no hidden file") << ".hidden";
        QTest::newRow("letters beyond ASCII") << QString::fromUtf8("Радио Ñ");
    }
    void fileNameStaysInTheFolder()
    {
        QFETCH(QString, id);
        const QString path = entries().filePath(id);
        const QFileInfo info(path);
        QCOMPARE(info.absolutePath(), QFileInfo(folder()).absoluteFilePath());
        QVERIFY(info.fileName().startsWith(QLatin1String("com.corvane.Corvane-tile-")));
        QVERIFY(info.fileName().endsWith(QLatin1String(".desktop")));
        // Cuts off the 25 characters of the prefix and the 8 of ".desktop", leaving the encoded
        // id.
        const QString middle = info.fileName().mid(25).chopped(8);
        QVERIFY(!middle.isEmpty());
        // These are the characters of URL-safe base64; the "=" padding is not among them and must
        // be left off.
        for (const QChar c : middle)
            QVERIFY2((c.isLetterOrNumber() && c.unicode() < 0x80) || c == u'-' || c == u'_', qPrintable(middle));
        // Decoding gives the id back, so different ids cannot share a file. "s12345" becomes
        // "czEyMzQ1".
        QCOMPARE(QByteArray::fromBase64(middle.toLatin1(), QByteArray::Base64UrlEncoding), id.toUtf8());
    }

    void noFileNameForEmptyOrOverlongIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << QString();
        // 200 bytes become 267 base64 characters, above the 255 bytes that common Linux file
        // systems allow for a name, even before prefix and suffix.
        QTest::newRow("longer than a file name can be") << QString(200, u'x');
    }
    void noFileNameForEmptyOrOverlongIds()
    {
        QFETCH(QString, id);
        QVERIFY(entries().filePath(id).isEmpty());
        QVERIFY(!entries().write(id, {QStringLiteral("n"), {}, {}}));
        QVERIFY(!entries().exists(id));
        // The refused write may leave the folder missing or empty, but no file in it.
        QVERIFY(!QDir(folder()).exists() || QDir(folder()).isEmpty());
    }

    void execLineReadsBackAsTheArguments_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("plainForSplitCommand");
        QTest::newRow("a plain id") << "s12345" << true;
        QTest::newRow("a line break is dropped, the rest stays one argument") << "../x\nExec=rm" << true;
        QTest::newRow("blanks stay inside one argument") << "a b\tc" << true;
        QTest::newRow("shell characters are quoted") << "a;rm -rf ~|x&$(y)`z`" << false;
        QTest::newRow("quotes and backslashes are escaped") << "a\"b\\c'd" << false;
        QTest::newRow("a percent is no field code") << "50%f" << false;
        QTest::newRow("an empty argument stays") << "" << false;
    }
    void execLineReadsBackAsTheArguments()
    {
        QFETCH(QString, id);
        QFETCH(bool, plainForSplitCommand);
        const QStringList arguments{QStringLiteral("--tile-args"), QStringLiteral("radio"), QStringLiteral("--tile-id"),
                                    id};
        const QByteArray text = entries().entryText({QStringLiteral("Name"), arguments, QString()});
        const QStringList exec = keyLines(text, QStringLiteral("Exec"));
        QCOMPARE(exec.size(), 1);
        QString expectedId = id;
        // Line breaks and tabs are dropped, not escaped, so "a b\tc" is expected back as "a bc".
        expectedId.remove(u'\n').remove(u'\t');
        const QStringList expected{QStringLiteral("/usr/bin/corvane"), QStringLiteral("--tile-args"),
                                   QStringLiteral("radio"), QStringLiteral("--tile-id"), expectedId};
        QCOMPARE(launcherArguments(exec.first()), expected);
        // splitCommand knows double quotes but neither backslash escapes nor "%%", so only rows
        // that need none of these are compared with it as well.
        if (plainForSplitCommand)
            QCOMPARE(QProcess::splitCommand(exec.first()), expected);
    }

    // Line breaks in the texts would start keys of their own.
    void textsGiveOneLinePerKey()
    {
        const QByteArray text = entries().entryText({QStringLiteral("Radio\nExec=rm -rf ~\r\nX"),
                                                     {QStringLiteral("--tile-id"), QStringLiteral("a\nExec=rm")},
                                                     QStringLiteral("/tmp/logo\n.png")});
        QCOMPARE(keyLines(text, QStringLiteral("Exec")).size(), 1);
        // The breaks are gone but the rest of the text stays. "Exec=" now sits in the middle of
        // the Name line, where it starts no key.
        QCOMPARE(keyLines(text, QStringLiteral("Name")), QStringList{QStringLiteral("RadioExec=rm -rf ~X")});
        QCOMPARE(keyLines(text, QStringLiteral("Icon")), QStringList{QStringLiteral("/tmp/logo.png")});
        QCOMPARE(linesOf(text).first(), QStringLiteral("[Desktop Entry]"));
        QCOMPARE(keyLines(text, QStringLiteral("Type")), QStringList{QStringLiteral("Application")});
    }

    void backslashesInTextsAreEscaped()
    {
        // The name holds a backslash and an "n", which a reader would take for a line break unless
        // the backslash is doubled. Two are enough here, since these keys have no quoting layer as
        // Exec does.
        const QByteArray text = entries().entryText({QStringLiteral("a\\nb"), {}, QStringLiteral("C:\\x")});
        QCOMPARE(keyLines(text, QStringLiteral("Name")), QStringList{QStringLiteral("a\\\\nb")});
        QCOMPARE(keyLines(text, QStringLiteral("Icon")), QStringList{QStringLiteral("C:\\\\x")});
    }

    void writeExistsRemove()
    {
        const DesktopEntries tiles = entries();
        const QString id = QStringLiteral("../x\nExec=rm");
        QVERIFY(!tiles.exists(id));
        QVERIFY(!tiles.remove(id));
        QVERIFY(tiles.write(id, {QStringLiteral("One"), {QStringLiteral("--tile-id"), id}, QStringLiteral("icon")}));
        QVERIFY(tiles.exists(id));
        // Hidden files are listed too, so a leftover temporary file with a leading dot would fail
        // the comparison.
        QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(tiles.filePath(id)).fileName()});
        // Writing an existing id replaces its entry; the single Name line below shows that nothing
        // was appended.
        QVERIFY(tiles.write(id, {QStringLiteral("Two"), {}, {}}));
        QFile file(tiles.filePath(id));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(keyLines(file.readAll(), QStringLiteral("Name")), QStringList{QStringLiteral("Two")});
        // The file is still open for reading here, which does not stop its removal on Linux.
        QVERIFY(tiles.remove(id));
        QVERIFY(!tiles.exists(id));
        QVERIFY(QDir(folder()).isEmpty());
    }

    void unwritableFolderWritesNothing()
    {
        // An ordinary file stands where a parent folder is needed. This blocks the write even for
        // root, which permission bits would not.
        QFile blocker(m_dataHome.filePath(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const DesktopEntries tiles(m_dataHome.filePath(QStringLiteral("blocked/applications")), QStringLiteral("p"));
        QVERIFY(!tiles.write(QStringLiteral("s1"), {QStringLiteral("n"), {}, {}}));
        QVERIFY(!tiles.exists(QStringLiteral("s1")));
    }

    void defaultFolderIsTheDataHomesApplications()
    {
        const QByteArray before = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_dataHome.path().toUtf8());
        const DesktopEntries tiles;
        // The variable is put back before the comparison, because a failing QCOMPARE returns at
        // once. It also means that the folder has to be settled when the object is constructed,
        // not when filePath is called.
        qputenv("XDG_DATA_HOME", before);
        QCOMPARE(QFileInfo(tiles.filePath(QStringLiteral("s1"))).absolutePath(),
                 QFileInfo(folder()).absoluteFilePath());
    }
};

CORVANE_TEST_MAIN(TestDesktopEntries)
#include "tst_DesktopEntries.moc"
