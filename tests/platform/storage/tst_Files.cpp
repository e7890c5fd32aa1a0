/*
 * Checks file operations in a folder: creating and renaming under a collision rule, whole reads
 * and writes, deletion, listing and splitting names. Each test works in a QTemporaryDir of its
 * own, which is removed at the end, and prepares files with put() rather than with the class under
 * test. Failures are expected as StorageError exceptions. Within a test the steps build on each
 * other, because one call leaves the files that the next one collides with.
 */
#include "platform/storage/Files.h"
#include "platform/storage/StorageError.h"
#include "tests/helpers/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Corvane::Platform::Files;
using Corvane::Platform::StorageError;
using Collision = Corvane::Platform::Files::Collision;

namespace {
// Creates or truncates a file; the destructor of QFile flushes and closes it, so the content is
// there on return. A failed QVERIFY returns from this helper alone, though the test is still
// marked as failed.
void put(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}
} // namespace

class TestFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs the four collision rules against one name: the old content survives opening, is emptied
    // by replacing, stays beside a numbered newcomer, and finally makes creation fail.
    void createFileByCollision()
    {
        QTemporaryDir dir;
        put(dir.filePath(QStringLiteral("log-1.txt")), "old");
        QCOMPARE(Files::createFile(dir.path(), QStringLiteral("log-1.txt"), Collision::OpenIfExists),
                 dir.filePath(QStringLiteral("log-1.txt")));
        QCOMPARE(Files::readWholeFile(dir.filePath(QStringLiteral("log-1.txt"))), QByteArray("old"));
        Files::createFile(dir.path(), QStringLiteral("log-1.txt"), Collision::ReplaceExisting);
        QCOMPARE(Files::readWholeFile(dir.filePath(QStringLiteral("log-1.txt"))), QByteArray());
        // Numbering starts at 2, as the file without a number counts as the first.
        QCOMPARE(Files::createFile(dir.path(), QStringLiteral("log-1.txt"), Collision::GenerateUniqueName),
                 dir.filePath(QStringLiteral("log-1 (2).txt")));
        QVERIFY_THROWS_EXCEPTION(StorageError,
                                 Files::createFile(dir.path(), QStringLiteral("log-1.txt"), Collision::FailIfExists));
    }

    void uniqueNames_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("free") << QStringList{} << "Song.mp3"
                              << "Song.mp3";
        QTest::newRow("taken") << QStringList{"Song.mp3"} << "Song.mp3"
                               << "Song (2).mp3";
        // The search goes on past numbers that are taken: "Song (2).mp3" exists, so the result is
        // 3.
        QTest::newRow("two taken") << QStringList{"Song.mp3", "Song (2).mp3"} << "Song.mp3"
                                   << "Song (3).mp3";
        QTest::newRow("no extension") << QStringList{"ring"} << "ring"
                                      << "ring (2)";
        // Only the last dot starts the extension, so the number goes after "a.b". A name without a
        // dot gets it at the end.
        QTest::newRow("dots in name") << QStringList{"a.b.mp3"} << "a.b.mp3"
                                      << "a.b (2).mp3";
    }
    void uniqueNames()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        for (const QString& file : present)
            put(dir.filePath(file), "x");
        // The result is a bare name, not a path, and it is the name itself when nothing is in the
        // way.
        QCOMPARE(Files::uniqueName(dir.path(), name), expected);
    }

    void namesCannotLeaveTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "..";
        QTest::newRow("path") << "../escape.txt";
        QTest::newRow("empty") << "";
    }
    void namesCannotLeaveTheFolder()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        // ReplaceExisting is the rule that tolerates an existing file, so the exception comes from
        // the name and not from a collision.
        QVERIFY_THROWS_EXCEPTION(StorageError, Files::createFile(dir.path(), name, Collision::ReplaceExisting));
    }

    void renameDeleteAndWholeWrites()
    {
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("log-1.txt"));
        const QString second = dir.filePath(QStringLiteral("log-2.txt"));
        put(first, "one");
        put(second, "two");
        // The target held "two"; afterwards it holds "one" and the source is gone.
        QCOMPARE(Files::rename(first, QStringLiteral("log-2.txt"), Collision::ReplaceExisting), second);
        QCOMPARE(Files::readWholeFile(second), QByteArray("one"));
        QVERIFY(!QFile::exists(first));
        // The rename above moved this file away, so it is made again for the second collision.
        put(first, "again");
        QCOMPARE(Files::rename(first, QStringLiteral("log-2.txt"), Collision::GenerateUniqueName),
                 dir.filePath(QStringLiteral("log-2 (2).txt")));

        Files::writeWholeFile(second, "whole");
        QCOMPARE(Files::readWholeFile(second), QByteArray("whole"));
        // Two files remain, log-2.txt and "log-2 (2).txt"; a visible temporary file left over by
        // the whole write would make it three.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
        Files::deletePermanently(second);
        QVERIFY(!QFile::exists(second));
        // Deleting what is no longer there is an error, not a silent success.
        QVERIFY_THROWS_EXCEPTION(StorageError, Files::deletePermanently(second));
        // The folder "no" does not exist, and a whole write does not create it.
        QVERIFY_THROWS_EXCEPTION(StorageError, Files::writeWholeFile(dir.filePath(QStringLiteral("no/such.txt")), "x"));
    }

    void listsOnlyOwnFiles()
    {
        QTemporaryDir dir;
        put(dir.filePath(QStringLiteral("b.mp3")), "x");
        put(dir.filePath(QStringLiteral("~a")), "x");
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        put(dir.filePath(QStringLiteral("sub/c.mp3")), "x");
        // Neither the subfolder nor the file in it is listed, while an odd name such as "~a" is.
        // The comparison covers the order as well.
        QCOMPARE(Files::listFiles(dir.path()), (QStringList{QStringLiteral("b.mp3"), QStringLiteral("~a")}));
        QCOMPARE(Files::displayName(QStringLiteral("a.b.mp3")), QStringLiteral("a.b"));
        // The type keeps its dot, and a name without one has an empty type.
        QCOMPARE(Files::fileType(QStringLiteral("a.b.mp3")), QStringLiteral(".mp3"));
        QCOMPARE(Files::fileType(QStringLiteral("ring")), QStringLiteral(""));
    }
};

CORVANE_TEST_MAIN(TestFiles)
#include "tst_Files.moc"
