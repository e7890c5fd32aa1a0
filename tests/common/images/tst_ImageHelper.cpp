/*
 * Checks that logos are downloaded into the TilesLogotypes subfolder, that a failed download
 * leaves the earlier image alone, and that any name from the tables ends up as one file inside
 * that folder or is refused. A local HTTP server supplies the images; initTestCase() starts it and
 * sets its routes once, and all downloads go through save() with one client that has short time
 * limits. The tests then list the whole temporary folder, so a stray or misplaced file shows up as
 * well as a missing one. Deriving an extension from a URL is checked without the server.
 */
#include "common/images/ImageHelper.h"
#include "platform/net/HttpClient.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/HttpTestServer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using Corvane::Common::ImageHelper;
using Corvane::Platform::HttpClient;
using Corvane::Platform::HttpClientSettings;
using Corvane::Tests::HttpTestRoute;
using Corvane::Tests::HttpTestServer;

namespace {

// The two logos share the eight-byte PNG signature and differ only in their last three bytes,
// which tell which download a file came from.
const QByteArray OldLogo = QByteArray("\x89PNG\r\n\x1A\n", 8) + "old";
const QByteArray NewLogo = QByteArray("\x89PNG\r\n\x1A\n", 8) + "new";

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, which equals neither logo, so a missing image
    // fails the comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList allFiles(const QString& root)
{
    QStringList files;
    // Hidden files are listed too, so a partial download left under a dotted name would be
    // noticed.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // QDirIterator promises no order, so the list is sorted to be comparable.
    files.sort();
    return files;
}

} // namespace

class TestImageHelper : public QObject {
    Q_OBJECT

    HttpTestServer m_server;
    // Initialised through a static function because the settings have to be filled in before the
    // client is built from them.
    HttpClient m_client = quickClient();

    static HttpClient quickClient()
    {
        HttpClientSettings quick;
        quick.connectTimeoutMs = 2000;
        // Bounds how long the time-out row can last, and must stay well below the delay of the
        // slow route.
        quick.totalTimeoutMs = 2000;
        return HttpClient(quick);
    }

    bool save(const QString& local, const QString& name, const QString& url) const
    {
        // waitFor() runs an event loop until the coroutine has finished, so the tests can treat
        // the download as a plain call that returns whether the image was saved.
        return QCoro::waitFor(ImageHelper::SaveUrlImageToLocalFolder(local, name, url, m_client));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        HttpTestRoute route;
        route.body = OldLogo;
        m_server.setRoute("/old.png", route);
        route.body = NewLogo;
        m_server.setRoute("/new.png", route);
        // Three times the client's limit of 2000 ms. The route carries the new logo, so a late
        // answer saved by mistake would differ from the old one.
        route.delayMs = 6000;
        m_server.setRoute("/slow.png", route);
        // Leads from HTTP to a file URL, which the download must refuse instead of copying a local
        // file.
        m_server.setRedirect("/away.png", "file:///etc/hostname");
    }

    void extension_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("extension");
        QTest::newRow("png") << "http://h/img/logo.png"
                             << ".png";
        // Everything after the last dot is kept, the query included.
        QTest::newRow("query stays") << "http://h/img/logo.jpg?w=80"
                                     << ".jpg?w=80";
        // Only the last segment is searched; the dot in "img.v2" does not count.
        QTest::newRow("no dot in last segment") << "http://h/img.v2/logo"
                                                << "";
        QTest::newRow("ends with a dot") << "http://h/logo."
                                         << "";
        // The last dot lies in the host name, and the result is empty rather than ".example:8080".
        QTest::newRow("port after last dot") << "http://h.example:8080"
                                             << "";
        QTest::newRow("character a path cannot hold") << "http://h/lo|go.png"
                                                      << "";
        QTest::newRow("backslash segment") << "C:\\img\\logo.JPG"
                                           << ".JPG";
    }

    void extension()
    {
        QFETCH(QString, url);
        QFETCH(QString, extension);
        const QString got = ImageHelper::GetUrlExtension(url);
        QCOMPARE(got, extension);
        // QCOMPARE treats a null and an empty QString as equal, so this separate check is what
        // shows that "no extension" is empty and not null. Null is reserved for a null URL.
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
        // Puts the old logo in place first, so that each row then tries to replace an existing
        // file of the same name.
        QVERIFY(save(local.path(), "42.png", m_server.url("/old.png")));
        const QString file = local.filePath("TilesLogotypes/42.png");
        QCOMPARE(fileBytes(file), OldLogo);

        QCOMPARE(save(local.path(), "42.png", m_server.url(path)), saved);
        QCOMPARE(fileBytes(file), saved ? NewLogo : OldLogo);
        // Exactly one file may remain, whether the second download succeeded or not, so no
        // temporary file is left behind.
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
        // The download folder lies one level below the temporary folder that is listed. A name
        // that climbed out of it would still land where allFiles() sees it.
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
        // 300 bytes exceed the 255 that a file name may have, so the image is refused rather than
        // stored under a shortened name.
        QVERIFY(!save(local.path(), QString(300, 'n'), m_server.url("/new.png")));
        QVERIFY(allFiles(local.path()).isEmpty());
        QCOMPARE(ImageHelper::LocalFileName("station-12_a.png"), QStringLiteral("station-12_a.png"));
    }

    // The tile's image address is built from the plain name, so a name that a file can
    // carry is kept as it is; only what cannot or would leave the folder is encoded.
    void namesAreKeptAsTheyAre_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("blank") << "Radio 1.png"
                               << "Radio 1.png";
        QTest::newRow("letters beyond ASCII") << "Ö1 Klassik ♫.jpg"
                                              << "Ö1 Klassik ♫.jpg";
        QTest::newRow("characters a URL would encode") << "Rock & Roll #1 (live)?.png"
                                                       << "Rock & Roll #1 (live)?.png";
        QTest::newRow("dots inside") << "..hidden..png"
                                     << "..hidden..png";
        QTest::newRow("slash") << "AC/DC.png"
                               << "AC%2FDC.png";
        // The percent sign is itself encoded, as %25, even where it already looks like part of an
        // escape. This keeps encoded and plain names apart.
        QTest::newRow("percent") << "100%25.png"
                                 << "100%2525.png";
        // Built from pieces because a C string would end at the NUL.
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(0) + QStringLiteral("b.png") << "a%00b.png";
        // "." and ".." are encoded only when they are the whole name; dots within a longer name
        // stay, as in the row "dots inside".
        QTest::newRow("dot") << "."
                             << "%2E";
        QTest::newRow("dot dot") << ".."
                                 << "%2E%2E";
        // 251 letters and ".png" make exactly 255 bytes, the longest name accepted. One letter
        // more gives an empty result, meaning refused.
        QTest::newRow("255 bytes") << QString(251, u'n') + ".png" << QString(251, u'n') + ".png";
        QTest::newRow("256 bytes") << QString(252, u'n') + ".png"
                                   << "";
        // The limit applies after encoding: 85 slashes become 85 × 3 = 255 bytes and pass, while
        // 86 become 258 and do not.
        QTest::newRow("255 bytes after encoding") << QString(85, u'/') << QString(85, u'x').replace("x", "%2F");
        QTest::newRow("too long after encoding") << QString(86, u'/') << "";
        // Length is counted in UTF-8 bytes, not characters: 128 letters of two bytes each make
        // 256.
        QTest::newRow("too long in UTF-8") << QString(128, u'é') << "";
    }

    void namesAreKeptAsTheyAre()
    {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        QCOMPARE(ImageHelper::LocalFileName(name), fileName);
        // A refused name has no file to look for, so the row ends here.
        if (fileName.isEmpty())
            return;
        QTemporaryDir local;
        QVERIFY(save(local.path(), name, m_server.url("/new.png")));
        QCOMPARE(allFiles(local.path()), QStringList{"TilesLogotypes/" + fileName});
        QCOMPARE(fileBytes(local.filePath("TilesLogotypes/" + fileName)), NewLogo);
    }

    // Two names that differ only where the encoding acts still name two files.
    void encodedNamesDoNotCollide()
    {
        // Each name is chosen to match what another one turns into: "a/b" becomes "a%2Fb", while a
        // literal "a%2Fb" becomes "a%252Fb". Were the percent sign left alone, the two would share
        // a file.
        const QStringList names{"a/b", "a%2Fb", "a%252Fb", ".", "%2E", ".."};
        QSet<QString> fileNames;
        for (const QString& name : names)
            fileNames.insert(ImageHelper::LocalFileName(name));
        // A set drops duplicates, so the sizes agree only if all the file names differ.
        QCOMPARE(fileNames.size(), names.size());
    }
};

CORVANE_TEST_MAIN(TestImageHelper)
#include "tst_ImageHelper.moc"
