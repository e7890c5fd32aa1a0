/*
 * Checks which paths showFolder accepts, using a fake file manager published on a session bus that
 * the test starts first. For every data row, the boolean that showFolder returns and the URLs
 * recorded by the fake must agree. The record is emptied before each row, so a row sees only its
 * own call.
 */
#include "platform/app/FolderOpener.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeFileManager.h"
#include "tests/support/SessionBus.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Corvane;
using Platform::FolderOpener;

class TestFolderOpener : public QObject {
    Q_OBJECT

    Tests::SessionBus m_bus;
    Tests::FakeFileManager m_fileManager;
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_bus.start());
        QVERIFY(m_fileManager.publish(m_bus.address()));
        QVERIFY(m_dir.isValid());
        // Opening for writing creates the file. It must exist, so that its row is refused for
        // being a file and not for being missing.
        QFile file(m_dir.filePath(QStringLiteral("song.mp3")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    void init() { m_fileManager.shown.clear(); }

    void showFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a folder goes to the file manager as its file URL") << m_dir.path() << true;
        QTest::newRow("a file is no folder") << m_dir.filePath(QStringLiteral("song.mp3")) << false;
        QTest::newRow("a missing folder shows nothing") << m_dir.filePath(QStringLiteral("gone")) << false;
        QTest::newRow("no path shows nothing") << QString() << false;
        QTest::newRow("a relative path shows nothing") << QStringLiteral("recordings") << false;
    }
    void showFolder()
    {
        QFETCH(QString, path);
        QFETCH(bool, shown);
        QCOMPARE(FolderOpener::showFolder(path), shown);
        // An accepted path is polled for, since the URL reaches the fake over the bus. A refused
        // path is checked at once.
        if (shown)
            QTRY_COMPARE(m_fileManager.shown, QStringList{QUrl::fromLocalFile(path).toString()});
        else
            QVERIFY(m_fileManager.shown.isEmpty());
    }
};

CORVANE_TEST_MAIN(TestFolderOpener)
#include "tst_FolderOpener.moc"
