#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "tests/support/quick/XvfbDisplay.h"
#include "views/app/FirstFrameWatch.h"
#include "views/module/ViewsModule.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>

using Corvane::Tests::QuickHarness;
using Corvane::Views::FirstFrameWatch;

static const QString g_home = Corvane::Tests::useTemporaryHome();
// The app's render loop: OpenGL on an X server, the first frame drawn on the render thread.
static const Corvane::Tests::XvfbDisplay g_display;

namespace {

// A window of markup, made but not shown.
std::unique_ptr<QQuickWindow> makeWindow(QQmlEngine& engine, const QByteArray& markup)
{
    QQmlComponent component(&engine);
    component.setData(markup, QUrl(QStringLiteral("qrc:/FirstFrameWatchTest.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning().noquote() << component.errorString();
    auto* window = qobject_cast<QQuickWindow*>(object.get());
    if (window)
        object.release();
    return std::unique_ptr<QQuickWindow>(window);
}

} // namespace

// What waits for a window's first frame: the watch, and the busy ring that turns only after it.
class TestFirstFrameWatch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!g_display.running())
            QSKIP(qPrintable(QStringLiteral("no X server: ") + g_display.error()));
        if (const QString missing = QuickHarness::openGlMissing(); !missing.isEmpty())
            QSKIP(qPrintable(missing));
    }

    void shownAfterTheFirstFrame_data()
    {
        QTest::addColumn<bool>("drawnBefore");
        QTest::newRow("a window not drawn yet: shown once its first frame is swapped") << false;
        QTest::newRow("a window that has drawn: shown at once") << true;
    }

    void shownAfterTheFirstFrame()
    {
        QFETCH(bool, drawnBefore);
        QQuickWindow window;
        window.resize(120, 80);
        if (drawnBefore) {
            QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
            window.show();
            QTRY_VERIFY_WITH_TIMEOUT(swapped.count() > 0, 30000);
        }
        FirstFrameWatch watch;
        QSignalSpy shownChanged(&watch, &FirstFrameWatch::shownChanged);
        watch.setWindow(&window);
        if (drawnBefore) {
            QVERIFY(watch.shown());
            QCOMPARE(shownChanged.count(), 1);
            return;
        }
        QVERIFY(!watch.shown());
        QCoreApplication::processEvents();
        QVERIFY(!watch.shown());
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(watch.shown(), 30000);
        QCOMPARE(shownChanged.count(), 1);
        // Later frames change nothing.
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.update();
        QTRY_VERIFY_WITH_TIMEOUT(swapped.count() > 0, 30000);
        QCoreApplication::processEvents();
        QCOMPARE(shownChanged.count(), 1);
    }

    // No window, or the window gone: nothing is shown.
    void withoutAWindowNothingIsShown()
    {
        FirstFrameWatch watch;
        QVERIFY(!watch.shown());
        auto window = std::make_unique<QQuickWindow>();
        watch.setWindow(window.get());
        QVERIFY(!watch.shown());
        window.reset();
        QCOMPARE(watch.window(), nullptr);
        watch.setWindow(nullptr);
        QVERIFY(!watch.shown());
    }

    // The ring of a window that has not drawn takes its place at once and turns from the frame
    // after the first; the first frame draws no ring.
    void theRingTurnsAfterTheFirstFrame()
    {
        QQmlEngine engine;
        Corvane::Views::ViewsModule::prepareEngine(engine);
        auto window = makeWindow(engine, R"(import QtQuick
import Corvane.Views
Window {
    width: 200
    height: 120
    color: "white"
    ProgressRing { objectName: "ring"; running: true }
})");
        QVERIFY(window);
        auto* ring = QuickHarness::findBelow(window->contentItem(), QStringLiteral("ring"));
        QVERIFY(ring);
        auto* spinner = QuickHarness::findBelow(ring, QStringLiteral("progressRingSpinner"));
        QVERIFY(spinner);
        QVERIFY(ring->implicitWidth() > 0);
        QCOMPARE(ring->implicitWidth(), spinner->implicitWidth());
        QVERIFY(!spinner->isVisible());
        QVERIFY(!spinner->property("running").toBool());

        // Read during the first sync, while the UI thread waits for the render thread.
        std::atomic<int> syncs{0};
        std::atomic<bool> spinnerInFirstFrame{true};
        const auto sync = connect(window.get(), &QQuickWindow::afterSynchronizing, window.get(), [&] {
            if (syncs++ == 0)
                spinnerInFirstFrame = spinner->isVisible();
        }, Qt::DirectConnection);
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(syncs > 0, 30000);
        disconnect(sync);
        QVERIFY(!spinnerInFirstFrame);
        QTRY_VERIFY_WITH_TIMEOUT(spinner->isVisible() && spinner->property("running").toBool(), 30000);
        QCOMPARE(ring->implicitWidth(), spinner->implicitWidth());

        // A ring started in the drawn window turns at once.
        ring->setProperty("running", false);
        QVERIFY(!QuickHarness::findBelow(ring, QStringLiteral("progressRingSpinner")));
        ring->setProperty("running", true);
        auto* again = QuickHarness::findBelow(ring, QStringLiteral("progressRingSpinner"));
        QVERIFY(again);
        QVERIFY(again->isVisible());
        QVERIFY(again->property("running").toBool());
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestFirstFrameWatch)
#include "tst_FirstFrameWatch.moc"
