#include "platform/media/VideoSurface.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "viewmodel/modules/playback/VideoElementsBox.h"
#include "views/app/QuickWindowState.h"
#include "views/shell/QuickVideoSurfaceHost.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using Corvane::Tests::QuickHarness;
using Corvane::ViewModel::Modules::Playback::VideoElementsBox;
using Corvane::Views::QuickVideoSurfaceHost;

static const QString g_home = Corvane::Tests::useTemporaryHome();
// The video item draws through OpenGL, which the offscreen platform lacks.
static const Corvane::Tests::XvfbDisplay g_display;

namespace {

const QByteArray kArea = R"(import QtQuick
Rectangle {
    color: "white"
    Item { objectName: "videoContainer"; x: 8; y: 8; width: 70; height: 70 }
})";

} // namespace

// The video area of the markup in a real window under Xvfb: the player's GL video item placed
// into it, over the full-screen window and back, taken off again.
class TestQuickVideoSurfaceHost : public QObject {
    Q_OBJECT

    std::unique_ptr<Corvane::Platform::VideoSurface> m_surface;

private Q_SLOTS:
    void initTestCase()
    {
        if (!g_display.running())
            QSKIP(qPrintable(QStringLiteral("no X server: ") + g_display.error()));
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        m_surface = std::make_unique<Corvane::Platform::VideoSurface>();
        QVERIFY2(m_surface->open(), "the GL video sink (gstreamer1.0-qt6) is missing");
        if (const QString missing = QuickHarness::openGlMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    void cleanupTestCase() { m_surface.reset(); }

    // Placed: the surface draws into an item filling the area; full window: the window goes
    // full screen with the item over it, then both come back; removed: nothing is left.
    void placeFullWindowRemove()
    {
        QuickHarness harness;
        QVERIFY2(harness.openData(kArea, 200, 160), qPrintable(harness.errorString()));
        QQuickItem* area = harness.find(QStringLiteral("videoContainer"));
        QuickVideoSurfaceHost host(area, m_surface.get());
        QVERIFY(!host.HasSurface());
        QVERIFY(host.PlaceSurface());
        QVERIFY(host.HasSurface());
        QQuickItem* item = host.VideoItem();
        QVERIFY(item);
        QCOMPARE(m_surface->videoItem(), item);
        QCOMPARE(item->parentItem(), area);
        QCOMPARE(item->size(), QSizeF(70, 70));
        area->setWidth(120);
        QCOMPARE(item->width(), 120.0);
        // A second placement keeps the one item.
        QVERIFY(host.PlaceSurface());
        QCOMPARE(host.VideoItem(), item);

        host.SetFullWindow(true);
        QVERIFY(host.IsFullWindow());
        QCOMPARE(host.FullWindow(), static_cast<QQuickWindow*>(&harness.view()));
        QCOMPARE(item->parentItem(), harness.view().contentItem());
        QVERIFY(harness.view().windowStates().testFlag(Qt::WindowFullScreen));
        QTRY_COMPARE(item->size(), harness.view().contentItem()->size());
        host.SetFullWindow(false);
        QVERIFY(!host.IsFullWindow());
        QVERIFY(!harness.view().windowStates().testFlag(Qt::WindowFullScreen));
        QCOMPARE(item->parentItem(), area);
        QCOMPARE(item->size(), area->size());

        host.SetFullWindow(true);
        const QPointer<QQuickItem> removed = item;
        host.RemoveSurface();
        QTRY_VERIFY(removed.isNull());
        QVERIFY(!host.HasSurface());
        QVERIFY(!host.IsFullWindow());
        QCOMPARE(m_surface->videoItem(), nullptr);
        QVERIFY(area->childItems().isEmpty());
    }

    // Placed into a drawing window and taken off before its next frame: the video item has a
    // render job of its own pending, which still finds it when the window syncs.
    void takenOffBeforeTheNextFrame()
    {
        QuickHarness harness;
        QVERIFY2(harness.openData(kArea, 200, 160), qPrintable(harness.errorString()));
        harness.view().grabWindow();
        QVERIFY(harness.view().isSceneGraphInitialized());
        QuickVideoSurfaceHost host(harness.find(QStringLiteral("videoContainer")), m_surface.get());
        QVERIFY(host.PlaceSurface());
        const QPointer<QQuickItem> removed = host.VideoItem();
        host.RemoveSurface();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        harness.view().grabWindow();
        QTRY_VERIFY(removed.isNull());
        QVERIFY(!host.HasSurface());
    }

    // A video that plays before the app has opened its output: placing it opens the output,
    // once, and draws into the area.
    void placingOpensAnOutputNotOpenYet()
    {
        QuickHarness harness;
        QVERIFY2(harness.openData(kArea, 200, 160), qPrintable(harness.errorString()));
        Corvane::Platform::VideoSurface output;
        QSignalSpy opened(&output, &Corvane::Platform::VideoSurface::opened);
        QuickVideoSurfaceHost host(harness.find(QStringLiteral("videoContainer")), &output);
        QVERIFY(!output.isValid());
        QVERIFY(host.PlaceSurface());
        QVERIFY(output.isValid());
        QCOMPARE(output.videoItem(), host.VideoItem());
        host.RemoveSurface();
        QVERIFY(host.PlaceSurface());
        QCOMPARE(opened.count(), 1);
        host.RemoveSurface();
    }

    // Without a video output, or once the area is gone, nothing is placed and full window does
    // nothing.
    void nothingToPlaceInto()
    {
        QuickHarness harness;
        QVERIFY2(harness.openData(kArea, 200, 160), qPrintable(harness.errorString()));
        QQuickItem* area = harness.find(QStringLiteral("videoContainer"));
        QuickVideoSurfaceHost withoutOutput(area, nullptr);
        QVERIFY(!withoutOutput.PlaceSurface());
        withoutOutput.SetFullWindow(true);
        QVERIFY(!withoutOutput.IsFullWindow());

        QuickVideoSurfaceHost host(area, m_surface.get());
        delete area;
        QVERIFY(!host.PlaceSurface());
        QVERIFY(!host.HasSurface());
    }

    // The playback module's video box shows video in the footer's area through the host while
    // the footer shows, and takes it off when audio plays.
    void theVideoBoxPlacesThroughTheHost()
    {
        QuickHarness harness;
        QVERIFY2(harness.openData(kArea, 200, 160), qPrintable(harness.errorString()));
        QuickVideoSurfaceHost host(harness.find(QStringLiteral("videoContainer")), m_surface.get());
        Corvane::Views::QuickWindowState window(&harness.view());
        VideoElementsBox box(window);
        box.SetFooterVideoGridContainer(&host);
        box.ManageMediaPlayerElements(true, Corvane::Common::MediaType::VIDEO, true,
                                      Corvane::Common::ActivePageName::DASHBOARD);
        QVERIFY(box.IsFooterMediaPlayerElementExist());
        QVERIFY(host.HasSurface());
        box.ManageMediaPlayerElements(true, Corvane::Common::MediaType::AUDIO, true,
                                      Corvane::Common::ActivePageName::DASHBOARD);
        QVERIFY(!host.HasSurface());
        box.deactivate();
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestQuickVideoSurfaceHost)

#include "tst_QuickVideoSurfaceHost.moc"
