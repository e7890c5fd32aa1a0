/*
 * Puts QuickWindowState over a real QQuickWindow and checks that its size, visibility and
 * full-screen mode follow the window, that subscribers are told, and that it outlives the window
 * without harm. Changes go in through the window or through SetFullScreen() and are read back
 * through the state object, mostly by polling.
 */
#include "tests/helpers/TestMain.h"
#include "views/app/QuickWindowState.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include <memory>

using Corvane::Views::QuickWindowState;

// The main window as the view models see it, over a real window on the offscreen screen.
class TestQuickWindowState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sizePlaceAndModeFollowTheWindow()
    {
        QQuickWindow window;
        window.setGeometry(40, 30, 400, 500);
        QuickWindowState state(&window);
        // The callbacks hold these counters by reference, so they are declared before the
        // subscriptions and outlive them.
        int sizeChanges = 0;
        int visibilityChanges = 0;
        const auto onSize = state.SubscribeSizeChanged([&] { ++sizeChanges; });
        const auto onVisibility = state.SubscribeVisibilityChanged([&] { ++visibilityChanges; });
        QVERIFY(!state.IsVisible());

        window.show();
        QTRY_VERIFY(state.IsVisible());
        QVERIFY(visibilityChanges >= 1);
        // Both sides differ from the 400 x 500 set above, so neither check can pass on the old
        // size.
        window.resize(640, 480);
        QTRY_COMPARE(state.Width(), 640.0);
        QCOMPARE(state.Height(), 480.0);
        QVERIFY(sizeChanges >= 1);
        QCOMPARE(state.Bounds().size(), QSizeF(640, 480));
        QVERIFY(!state.IsFullScreen());

        // Showing and resizing have already raised the counter; only a rise from here on belongs
        // to the full-screen switch.
        const int before = sizeChanges;
        state.SetFullScreen(true);
        QTRY_VERIFY(state.IsFullScreen());
        QVERIFY(sizeChanges > before);
        state.SetFullScreen(false);
        QTRY_VERIFY(!state.IsFullScreen());
        QVERIFY(state.IsVisible());

        // A minimized window counts as not visible, although it has not been hidden.
        window.showMinimized();
        QTRY_VERIFY(!state.IsVisible());
    }

    // A window that is gone reads as hidden and of size 0, and raises nothing.
    void aWindowThatIsGone()
    {
        auto window = std::make_unique<QQuickWindow>();
        window->resize(300, 300);
        QuickWindowState state(window.get());
        window.reset();
        QCOMPARE(state.Width(), 0.0);
        QCOMPARE(state.Height(), 0.0);
        QVERIFY(!state.IsVisible());
        QVERIFY(!state.IsFullScreen());
        // Has to return quietly with no window to switch.
        state.SetFullScreen(true);
        QVERIFY(state.Bounds().isNull());
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestQuickWindowState)
#include "tst_QuickWindowState.moc"
