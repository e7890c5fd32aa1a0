/*
 * Collects the template files from the resources into three lists of keys, then hands those lists
 * to one gallery page for each pairing of skin and width. initTestCase() fills the lists and makes
 * the picture folder once; the rows of gallery() only read them, and Qt Test runs no row if that
 * setup fails. A new tile or row template joins the run by its file name alone. Each row builds
 * its own harness, so no page carries over to the next skin.
 */
#include "common/settings/LocalSettings.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "views/module/ViewsModule.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QSGRendererInterface>
#include <QTest>

using namespace Corvane::Views;
using Corvane::Tests::QuickHarness;

// Statics of one file are built in the order they stand and before main(), so the home and then
// the display are set up before the application object exists.
static const QString g_home = Corvane::Tests::useTemporaryHome();
// The pictures are drawn as the app draws them, by OpenGL on an X server (Xvfb); without one
// the offscreen platform draws them in software.
static const Corvane::Tests::XvfbDisplay g_display;

// Draws every template in the three skins at a desktop and a phone width, checks that each
// one is filled and inside the page, and keeps the pictures (CORVANE_GALLERY_DIR, else
// "gallery" beside the test program).
class TestGallery : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ViewsModule::registerTypes();
        QDir templates(QStringLiteral(":/qt/qml/Corvane/Views/qml/templates"));
        for (const QString& file : templates.entryList({QStringLiteral("*.qml")}, QDir::Files, QDir::Name)) {
            // Cuts the four characters of ".qml". The rest is both the key given to the page and
            // the object name looked up in gallery().
            const QString key = file.chopped(4);
            if (key.startsWith(u"GridViewItem_"))
                m_tiles << key;
            else if (key.startsWith(u"ListViewItem_"))
                m_rows << key;
            else
                m_breadcrumbs << key;
        }
        // Without these minimums an empty listing would let gallery() pass with nothing checked.
        QVERIFY(m_tiles.size() >= 16);
        QVERIFY(m_rows.size() >= 16);
        // Whatever is neither tile nor row lands in this list, so a template with a new prefix
        // fails here.
        QCOMPARE(m_breadcrumbs.size(), 2);
        m_folder = qEnvironmentVariable("CORVANE_GALLERY_DIR", QCoreApplication::applicationDirPath() + QStringLiteral("/gallery"));
        QVERIFY(QDir().mkpath(m_folder));
    }

    void gallery_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("width");
        for (const char* skin : {"Light", "Dark", "Tessaro"}) {
            for (int width : {1280, 400})
                QTest::addRow("%s %d", skin, width) << QString::fromLatin1(skin) << width;
        }
    }
    void gallery()
    {
        QFETCH(QString, skin);
        QFETCH(int, width);
        // Set before the engine and the page are made, so that the page is built under this skin.
        Corvane::Common::LocalSettings::SetAppThemeStyle(skin);
        QuickHarness harness;
        ViewsModule::prepareEngine(harness.engine());
        QVERIFY2(harness.open(ViewsModule::qmlUrl(QStringLiteral("gallery/Gallery.qml")), width, 1400), qPrintable(harness.errorString()));
        harness.root()->setProperty("tileKeys", m_tiles);
        harness.root()->setProperty("rowKeys", m_rows);
        harness.root()->setProperty("breadcrumbKeys", m_breadcrumbs);
        // The keys were set after the page opened, so the entry named "gallery_" plus the key is
        // waited for; the template inside it must then be there at once.
        for (const QString& key : m_tiles + m_rows + m_breadcrumbs) {
            QTRY_VERIFY2(harness.find(QStringLiteral("gallery_") + key), qPrintable(key));
            QQuickItem* filled = harness.find(key);
            QVERIFY2(filled, qPrintable(key));
            const QRectF rect = QuickHarness::sceneRect(filled);
            QVERIFY2(rect.width() > 0 && rect.height() > 0, qPrintable(key));
            // Only the sides are held to the page, with half a pixel for rounding: at width 400 a
            // right edge of 400.4 passes and 400.6 fails.
            QVERIFY2(rect.left() >= 0 && rect.right() <= width + 0.5, qPrintable(key));
        }
        // Software drawing is reported but fails nothing.
        if (harness.view().rendererInterface()->graphicsApi() != QSGRendererInterface::OpenGL)
            qInfo("drawn in software: %s", qPrintable(g_display.running() ? QuickHarness::openGlMissing() : g_display.error()));
        // "Light" at 1280 gives gallery-light-1280.png, so no row overwrites another's picture.
        const QString path = m_folder + QStringLiteral("/gallery-%1-%2.png").arg(skin.toLower()).arg(width);
        QCOMPARE(harness.savePng(path), path);
    }

private:
    QStringList m_tiles;
    QStringList m_rows;
    QStringList m_breadcrumbs;
    QString m_folder;
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestGallery)
#include "tst_Gallery.moc"
