#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "views/app/GraphicsWarmUp.h"

#include <QGuiApplication>
#include <QSGRendererInterface>
#include <QTest>

#include <memory>

using Corvane::Tests::QuickHarness;
using Corvane::Views::GraphicsWarmUp;

static const QString g_home = Corvane::Tests::useTemporaryHome();
// Before the application: the driver is OpenGL's, which the offscreen platform lacks.
static const Corvane::Tests::XvfbDisplay g_display;

// The graphics driver loads on a thread of its own while the first window opens and draws.
class TestGraphicsWarmUp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!g_display.running())
            QSKIP(qPrintable(QStringLiteral("no X server: ") + g_display.error()));
        if (const QString missing = QuickHarness::openGlMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    // The window made while the driver loads draws its first frame with it, and the warm-up's
    // thread ends with it.
    void theFirstWindowDrawsWhileTheDriverLoads()
    {
        auto warmUp = std::make_unique<GraphicsWarmUp>();
        QVERIFY(warmUp->started());
        QuickHarness harness;
        QVERIFY2(harness.openData(R"(import QtQuick
Rectangle { color: "#FF20A040" })",
                                  120, 80),
                 qPrintable(harness.errorString()));
        QCOMPARE(harness.view().rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
        QTRY_COMPARE(harness.view().grabWindow().pixelColor(60, 40), QColor(0x20, 0xA0, 0x40));
        warmUp.reset();
        // A second one, with the driver loaded and a window drawing, starts and ends as well.
        GraphicsWarmUp again;
        QVERIFY(again.started());
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestGraphicsWarmUp)
#include "tst_GraphicsWarmUp.moc"
