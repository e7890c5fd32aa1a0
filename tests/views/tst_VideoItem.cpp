#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <gst/gst.h>

using Corvane::Tests::QuickHarness;

static const QString g_home = Corvane::Tests::useTemporaryHome();
// Before the application: the video item draws through OpenGL, which the offscreen platform
// lacks.
static const Corvane::Tests::XvfbDisplay g_display;

namespace {

const QByteArray videoMarkup = R"(import QtQuick
import org.freedesktop.gstreamer.Qt6GLVideoItem
Rectangle {
    color: "white"
    GstGLQt6VideoItem { objectName: "video"; x: 20; y: 20; width: 160; height: 120 }
})";

struct PipelineDeleter {
    void operator()(GstElement* pipeline) const
    {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    }
};

} // namespace

// The GL video item that plays video in a page (the GStreamer sink that renders into the
// window) in a real window under Xvfb. Skipped when no OpenGL context comes up.
class TestVideoItem : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!g_display.running())
            QSKIP(qPrintable(QStringLiteral("no X server: ") + g_display.error()));
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        gst_init(nullptr, nullptr);
        // Making the sink once registers the item's QML type.
        GstElement* probe = gst_element_factory_make("qml6glsink", nullptr);
        QVERIFY2(probe, "the GL video sink (gstreamer1.0-qt6) is missing");
        gst_object_unref(probe);
        if (const QString missing = QuickHarness::openGlMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    void itemShowsTheStreamFrames()
    {
        QuickHarness harness;
        QVERIFY2(harness.openData(videoMarkup, 200, 160), qPrintable(harness.errorString()));
        QQuickItem* video = harness.find(QStringLiteral("video"));
        QVERIFY(video);
        GError* error = nullptr;
        std::unique_ptr<GstElement, PipelineDeleter> pipeline(
            gst_parse_launch("videotestsrc pattern=solid-color foreground-color=0xFF2060D0 ! video/x-raw,width=64,height=48 "
                             "! glupload ! qml6glsink name=sink",
                             &error));
        QVERIFY2(pipeline && !error, error ? error->message : "no pipeline");
        GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline.get()), "sink");
        QVERIFY(sink);
        g_object_set(sink, "widget", video, nullptr);
        gst_object_unref(sink);
        harness.view().grabWindow();
        QVERIFY(gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE);
        // The frames fill the item (aspect kept: 64 x 48 in 160 x 120); the page stays white.
        const QPointF centre = QuickHarness::sceneRect(video).center();
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QColor seen = harness.view().grabWindow().pixelColor(centre.toPoint());
                return std::abs(seen.red() - 0x20) <= 12 && std::abs(seen.green() - 0x60) <= 12 && std::abs(seen.blue() - 0xD0) <= 12;
            }(),
            10000);
        QCOMPARE(harness.view().grabWindow().pixelColor(5, 5), QColor(Qt::white));
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestVideoItem)
#include "tst_VideoItem.moc"
