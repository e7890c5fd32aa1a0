#include "common/images/ImageHelper.h"
#include "platform/net/HttpClient.h"
#include "tests/support/HttpTestServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Corvane::Common::ImageHelper;
using Corvane::Platform::HttpClient;
using Corvane::Platform::HttpClientSettings;
using Corvane::Tests::HttpTestRoute;
using Corvane::Tests::HttpTestServer;

namespace {

const QByteArray OldLogo = QByteArray("\x89PNG\r\n\x1A\n", 8) + "old";
const QByteArray NewLogo = QByteArray("\x89PNG\r\n\x1A\n", 8) + "new";

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList allFiles(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace

class TestImageHelper : public QObject {
    Q_OBJECT

    HttpTestServer m_server;

    static bool save(const QString& local, const QString& name, const QString& url)
    {
        return QCoro::waitFor(ImageHelper::SaveUrlImageToLocalFolder(local, name, url));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        HttpClientSettings quick;
        quick.connectTimeoutMs = 2000;
        quick.totalTimeoutMs = 2000;
        HttpClient::setDefaultSettings(quick);
        HttpTestRoute route;
        route.body = OldLogo;
        m_server.setRoute("/old.png", route);
        route.body = NewLogo;
        m_server.setRoute("/new.png", route);
        route.delayMs = 6000;
        m_server.setRoute("/slow.png", route);
        m_server.setRedirect("/away.png", "file:///etc/hostname");
    }

    void extension_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("extension");
        QTest::newRow("png") << "http://h/img/logo.png" << ".png";
        QTest::newRow("query stays") << "http://h/img/logo.jpg?w=80" << ".jpg?w=80";
        QTest::newRow("no dot in last segment") << "http://h/img.v2/logo" << "";
        QTest::newRow("ends with a dot") << "http://h/logo." << "";
        QTest::newRow("port after last dot") << "http://h.example:8080" << "";
        QTest::newRow("character a path cannot hold") << "http://h/lo|go.png" << "";
        QTest::newRow("backslash segment") << "C:\\img\\logo.JPG" << ".JPG";
    }

    void extension()
    {
        QFETCH(QString, url);
        QFETCH(QString, extension);
        const QString got = ImageHelper::GetUrlExtension(url);
        QCOMPARE(got, extension);
        QVERIFY(!got.isNull());
    }

    void nullUrlHasNullExtension() { QVERIFY(ImageHelper::GetUrlExtension(QString()).isNull()); }

    void downloadReplacesOnlyOnSuccess_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("saved");
        QTest::newRow("new image") << "/new.png" << true;
        QTest::newRow("404") << "/missing.png" << false;
        QTest::newRow("time-out") << "/slow.png" << false;
        QTest::newRow("redirect to a local file") << "/away.png" << false;
    }

    void downloadReplacesOnlyOnSuccess()
    {
        QFETCH(QString, path);
        QFETCH(bool, saved);
        QTemporaryDir local;
        QVERIFY(save(local.path(), "42.png", m_server.url("/old.png")));
        const QString file = local.filePath("TilesLogotypes/42.png");
        QCOMPARE(fileBytes(file), OldLogo);

        QCOMPARE(save(local.path(), "42.png", m_server.url(path)), saved);
        QCOMPARE(fileBytes(file), saved ? NewLogo : OldLogo);
        QCOMPARE(allFiles(local.path()), QStringList{"TilesLogotypes/42.png"});
    }

    void hostileNamesStayInsideTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../x";
        QTest::newRow("subfolder") << "a/b";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("dot") << ".";
        QTest::newRow("absolute") << "/tmp/evil.png";
        QTest::newRow("backslashes and percent") << "..\\%2e%2e\\x";
    }

    void hostileNamesStayInsideTheFolder()
    {
        QFETCH(QString, name);
        QTemporaryDir local;
        QVERIFY(QDir(local.path()).mkpath("inner"));
        const QString root = local.filePath("inner");
        QVERIFY(save(root, name, m_server.url("/new.png")));
        const QString fileName = ImageHelper::LocalFileName(name);
        QVERIFY(!fileName.contains('/'));
        QCOMPARE(allFiles(local.path()), QStringList{"inner/TilesLogotypes/" + fileName});
        QCOMPARE(fileBytes(root + "/TilesLogotypes/" + fileName), NewLogo);
    }

    void namesThatCannotBeFilesAreRefused()
    {
        QTemporaryDir local;
        QVERIFY(!save(local.path(), "", m_server.url("/new.png")));
        QVERIFY(!save(local.path(), QString(300, 'n'), m_server.url("/new.png")));
        QVERIFY(allFiles(local.path()).isEmpty());
        QCOMPARE(ImageHelper::LocalFileName("station-12_a.png"), QStringLiteral("station-12_a.png"));
    }
};

QTEST_GUILESS_MAIN(TestImageHelper)
#include "tst_ImageHelper.moc"
