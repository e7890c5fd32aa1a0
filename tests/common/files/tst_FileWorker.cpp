/*
 * Checks reading and writing of whole text files with FileWorker, in temporary folders that are
 * removed after each test. Failures show in the return value: reading gives an empty string,
 * writing gives false. Written text is read back as UTF-8, and a byte order mark in a file selects
 * another encoding.
 */
#include "common/files/FileWorker.h"
#include "tests/helpers/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Corvane::Common::FileWorker;

class TestFileWorker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readAndWrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("EpisodeDownloadingHistory.txt"));
        QCOMPARE(FileWorker::ReadFile(QString()), QStringLiteral(""));
        QCOMPARE(FileWorker::ReadFile(dir.filePath(QStringLiteral("missing"))), QStringLiteral(""));

        QVERIFY(FileWorker::WriteFile(path, QStringLiteral("[{\"a\":\"Ünïcode\"}]")));
        QCOMPARE(FileWorker::ReadFile(path), QStringLiteral("[{\"a\":\"Ünïcode\"}]"));
        // A null string is refused and leaves the file as it was, which the read two lines on
        // confirms.
        QVERIFY(!FileWorker::WriteFile(path, QString()));
        QVERIFY(!FileWorker::WriteFile(QString(), QStringLiteral("x")));
        QCOMPARE(FileWorker::ReadFile(path), QStringLiteral("[{\"a\":\"Ünïcode\"}]"));
        // An empty string that is not null is valid content and cuts the file to zero bytes.
        QVERIFY(FileWorker::WriteFile(path, QStringLiteral("")));
        QCOMPARE(QFile(path).size(), 0);
    }

    void byteOrderMarkDecidesTheEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBFgr\xC3\xBC\xC3\x9F");
        // The length is given because the text holds zero bytes, at which the constructor would
        // otherwise stop: a 2-byte mark plus four 2-byte characters make 10.
        QTest::newRow("utf-16 le") << QByteArray("\xFF\xFEg\0r\0\xFC\0\xDF\0", 10);
        QTest::newRow("utf-16 be") << QByteArray("\xFE\xFF\0g\0r\0\xFC\0\xDF", 10);
        // Without a mark the bytes are read as UTF-8.
        QTest::newRow("utf-8 plain") << QByteArray("gr\xC3\xBC\xC3\x9F");
    }
    void byteOrderMarkDecidesTheEncoding()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("t.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Flushes the bytes to disk before FileWorker opens the file by name.
        file.close();
        QCOMPARE(FileWorker::ReadFile(file.fileName()), QStringLiteral("grüß"));
    }
};

CORVANE_TEST_MAIN(TestFileWorker)
#include "tst_FileWorker.moc"
