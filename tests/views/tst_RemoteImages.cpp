#include "tests/helpers/TestMain.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/TestCertificate.h"
#include "tests/support/quick/QuickHarness.h"
#include "views/images/RemoteImageStore.h"
#include "views/module/ViewsModule.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace Corvane::Views;
using Corvane::Tests::HttpTestRoute;
using Corvane::Tests::HttpTestServer;
using Corvane::Tests::QuickHarness;

// Initialised at namespace scope, so the temporary home is in place before any test slot runs.
static const QString g_home = Corvane::Tests::useTemporaryHome();

namespace {

// `QImage::save` writes through the buffer into `bytes`, so the buffer has to be open for writing
// first. No file is involved.
QByteArray png(const QColor& color, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The type header says PNG whatever the body holds. The 50 ms delay keeps an answer pending, so
// repeated sources can ask for an address while its first request is still open.
HttpTestRoute pngRoute(const QByteArray& body)
{
    HttpTestRoute route;
    route.headers = {{"Content-Type", "image/png"}};
    route.body = body;
    route.delayMs = 50;
    return route;
}

} // namespace

class TestRemoteImages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ViewsModule::registerTypes();
        // The order matters: the certificate files are written into this folder, and the server
        // then loads them. A failed check here makes Qt Test skip the cases.
        QVERIFY(m_dir.isValid());
        QVERIFY(m_certificate.make(m_dir.path(), QStringLiteral("IP:127.0.0.1")));
        QVERIFY(m_server.startTls(m_certificate.certificateFile, m_certificate.keyFile));
        m_server.setRoute(QStringLiteral("/logo-a.png"), pngRoute(png(Qt::red, 64)));
        m_server.setRoute(QStringLiteral("/logo-b.png"), pngRoute(png(Qt::blue, 64)));
        // 1024 bytes over the store's own constant, so the body stays too large if the cap is
        // changed.
        HttpTestRoute big = pngRoute(QByteArray(RemoteImageStore::maxBodyBytes + 1024, 'x'));
        m_server.setRoute(QStringLiteral("/huge.png"), big);
        // The certificate is made on the spot, so no system CA vouches for it. Without this
        // setting the https fetches would fail verification.
        m_settings.caFile = m_certificate.certificateFile;
    }
    void init() { m_server.clearRequests(); }

    void addresses_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("https") << QStringLiteral("https://host.test/a.png") << true;
        QTest::newRow("http") << QStringLiteral("http://host.test/a.png") << true;
        QTest::newRow("file is refused") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("ftp is refused") << QStringLiteral("ftp://host.test/a.png") << false;
        QTest::newRow("a relative address is refused") << QStringLiteral("a.png") << false;
    }
    // Looks only at whether `addressOf` returns a value. The accepted rows are http and https;
    // other schemes and an address without a scheme give an empty optional.
    void addresses()
    {
        QFETCH(QString, id);
        QFETCH(bool, fetched);
        QCOMPARE(RemoteImageStore::addressOf(id).has_value(), fetched);
    }

    // Five images over two addresses (three times a, twice b) must cost two requests. `cache:
    // false` turns off Qt Quick's own pixmap cache, so the sharing has to come from the store.
    void oneRequestPerDistinctLogo()
    {
        QuickHarness harness;
        ViewsModule::prepareEngine(harness.engine());
        ViewsModule::installRemoteImages(harness.engine(), m_settings, m_dir.path() + QStringLiteral("/cache-one"));
        const QString a = QStringLiteral("image://remote/") + m_server.url(QStringLiteral("/logo-a.png"));
        const QString b = QStringLiteral("image://remote/") + m_server.url(QStringLiteral("/logo-b.png"));
        const QByteArray markup = QStringLiteral(R"(import QtQuick
Item {
    Repeater {
        model: ["%1", "%1", "%1", "%2", "%2"]
        Image { objectName: "logo"; source: modelData; asynchronous: true; cache: false; sourceSize.width: 32; sourceSize.height: 32 }
    }
})").arg(a, b).toUtf8();
        QVERIFY2(harness.openData(markup, 200, 200), qPrintable(harness.errorString()));
        const auto logos = harness.findAll(QStringLiteral("logo"));
        QCOMPARE(logos.size(), 5);
        // 1 is `Image.Ready`. Waiting for all five comes before counting, since a late image could
        // still send a request.
        for (auto* logo : logos)
            QTRY_COMPARE(logo->property("status").toInt(), 1);
        QCOMPARE(logos.first()->property("sourceSize").toSize(), QSize(32, 32));
        QCOMPARE(m_server.requests().size(), 2);
    }

    // The oversized row carries no address; the test slot fills in the server's `/huge.png`.
    void refusedAndOversized_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("file") << QStringLiteral("image://remote/file:///etc/hostname");
        QTest::newRow("ftp") << QStringLiteral("image://remote/ftp://127.0.0.1/a.png");
        QTest::newRow("a body above the cap") << QString();
    }
    void refusedAndOversized()
    {
        QFETCH(QString, source);
        if (source.isEmpty())
            source = QStringLiteral("image://remote/") + m_server.url(QStringLiteral("/huge.png"));
        QuickHarness harness;
        ViewsModule::prepareEngine(harness.engine());
        ViewsModule::installRemoteImages(harness.engine(), m_settings, QString());
        const QByteArray markup = QStringLiteral("import QtQuick\nImage { objectName: \"logo\"; source: \"%1\"; asynchronous: true }\n").arg(source).toUtf8();
        QVERIFY2(harness.openData(markup, 100, 100), qPrintable(harness.errorString()));
        // 3 is `Image.Error`. The status is polled because the image loads asynchronously.
        QTRY_COMPARE(harness.root()->property("status").toInt(), 3);
    }

    // `installRemoteImages` is left out on purpose: after `prepareEngine` alone, an image with a
    // plain server address must end in an error.
    void plainImageOpensNoConnection()
    {
        QuickHarness harness;
        ViewsModule::prepareEngine(harness.engine());
        // The expected value is the count before loading, since earlier cases have already
        // connected to this server. Connections are counted as well as requests because one can be
        // opened without a request following.
        const int before = m_server.connections();
        const QByteArray markup =
            QStringLiteral("import QtQuick\nImage { source: \"%1\" }\n").arg(m_server.url(QStringLiteral("/logo-a.png"))).toUtf8();
        QVERIFY2(harness.openData(markup, 100, 100), qPrintable(harness.errorString()));
        QTRY_COMPARE(harness.root()->property("status").toInt(), 3);
        // One more pass over the event loop, so a connection already waiting to be handled is
        // counted.
        QCoreApplication::processEvents();
        QCOMPARE(m_server.connections(), before);
        QVERIFY(m_server.requests().isEmpty());
    }

private:
    // Declared first and so destroyed last: the certificate files and the cache folder outlive the
    // server.
    QTemporaryDir m_dir;
    Corvane::Tests::TestCertificate m_certificate;
    HttpTestServer m_server;
    Corvane::Platform::HttpClientSettings m_settings;
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestRemoteImages)
#include "tst_RemoteImages.moc"
