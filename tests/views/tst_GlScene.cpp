#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "views/module/ViewsModule.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

using namespace Corvane::Views;
using Corvane::Tests::QuickHarness;

static const QString g_home = Corvane::Tests::useTemporaryHome();
// Before the application: the scenes below need OpenGL, which the offscreen platform lacks.
static const Corvane::Tests::XvfbDisplay g_display;

namespace {

bool near(QColor seen, QColor wanted)
{
    return std::abs(seen.red() - wanted.red()) <= 8 && std::abs(seen.green() - wanted.green()) <= 8 &&
           std::abs(seen.blue() - wanted.blue()) <= 8;
}

} // namespace

// What only the OpenGL scene graph draws: shader effects (the raised buttons' shadows, layer
// effects) in a real window under Xvfb. Skipped when no OpenGL context comes up.
class TestGlScene : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ViewsModule::registerTypes();
        if (!g_display.running())
            QSKIP(qPrintable(QStringLiteral("no X server: ") + g_display.error()));
        if (const QString missing = QuickHarness::openGlMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    // A shader effect samples its source item; the software renderer leaves it out.
    void shaderEffectDrawsItsSource()
    {
        QuickHarness harness;
        ViewsModule::prepareEngine(harness.engine());
        QVERIFY2(harness.openData(R"(import QtQuick
Rectangle {
    color: "white"
    Rectangle { id: red; width: 50; height: 50; color: "#FFD02020"; visible: false; layer.enabled: true }
    ShaderEffect { objectName: "effect"; x: 100; y: 100; width: 50; height: 50; property variant source: red }
})",
                                  200, 200),
                 qPrintable(harness.errorString()));
        QTRY_VERIFY(near(harness.view().grabWindow().pixelColor(125, 125), QColor(0xD0, 0x20, 0x20)));
        QVERIFY(near(harness.view().grabWindow().pixelColor(25, 25), Qt::white));
    }

    // The raised play button of a tile style is drawn with its shadow, an effect layer.
    void raisedButtonCastsItsShadow()
    {
        QuickHarness harness;
        ViewsModule::prepareEngine(harness.engine());
        QVERIFY2(harness.openData(R"(import QtQuick
import QtQuick.Controls
Rectangle {
    color: "white"
    Button { objectName: "raised"; x: 40; y: 40; width: 120; height: 48; text: "Play" }
})",
                                  200, 200),
                 qPrintable(harness.errorString()));
        QQuickItem* button = harness.find(QStringLiteral("raised"));
        QVERIFY(button);
        // Just below the button's face (its background sits inside the bottom inset) the
        // shadow darkens the white page.
        const QRectF bounds = QuickHarness::sceneRect(button);
        const int belowFace = int(bounds.bottom() - button->property("bottomInset").toReal()) + 1;
        QTRY_VERIFY(harness.view().grabWindow().pixelColor(int(bounds.center().x()), belowFace).lightness() < 240);
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestGlScene)
#include "tst_GlScene.moc"
