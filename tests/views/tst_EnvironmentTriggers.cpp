/*
 * Checks the environment triggers one at a time: a test builds a trigger, sets the value it waits
 * for and compares IsActive with the state the surroundings should give. Only windowTriggers opens
 * a window, because full screen, size and pointer input need one. Connectivity is set through a
 * static override that outlives a trigger, so cleanup clears it after every test. Tests with a
 * data function take their inputs and expected state from its rows.
 */
#include "platform/sysinfo/Connectivity.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/TemporaryHome.h"
#include "tests/support/quick/QuickHarness.h"
#include "views/module/ViewsModule.h"
#include "views/triggers/environment/AdaptiveTrigger.h"
#include "views/triggers/environment/DeviceFamilyStateTrigger.h"
#include "views/triggers/environment/FullScreenModeTrigger.h"
#include "views/triggers/environment/HostedStateTrigger.h"
#include "views/triggers/environment/InputTypeTrigger.h"
#include "views/triggers/environment/NetworkConnectionStateTrigger.h"
#include "views/triggers/environment/OrientationStateTrigger.h"
#include "views/triggers/environment/UserHandPreferenceStateTrigger.h"
#include "views/triggers/environment/UserInteractionModeTrigger.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include <thread>

using namespace Corvane::Views;
using Corvane::Platform::Connectivity;
using Corvane::Tests::QuickHarness;

// Initialised before main runs, so the home is in place before the application object exists.
static const QString g_home = Corvane::Tests::useTemporaryHome();

class TestEnvironmentTriggers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ViewsModule::registerTypes(); }
    // Without this, the connectivity one test sets would decide the starting state of triggers in
    // the next.
    void cleanup() { Connectivity::setOverride(std::nullopt); }

    void deviceFamily()
    {
        using Family = DeviceFamilyStateTrigger::DeviceFamily;
        QCOMPARE(DeviceFamilyStateTrigger::FromText(QStringLiteral("Windows.Desktop")), Family::Desktop);
        // Text that matches no family falls back to Unknown instead of failing.
        QCOMPARE(DeviceFamilyStateTrigger::FromText(QStringLiteral("windows.mobile")), Family::Unknown);
        DeviceFamilyStateTrigger trigger;
        // A trigger that has not been given a family is inactive, even on a desktop.
        QVERIFY(!trigger.IsActive());
        trigger.SetDeviceFamily(Family::Desktop);
        QVERIFY(trigger.IsActive());
        trigger.SetDeviceFamily(Family::Unknown);
        QVERIFY(!trigger.IsActive());
    }

    void neverHosted_data()
    {
        QTest::addColumn<HostedStateTrigger::HostedState>("state");
        QTest::addColumn<bool>("active");
        QTest::newRow("not hosted is active") << HostedStateTrigger::HostedState::NotHosted << true;
        QTest::newRow("hosted never") << HostedStateTrigger::HostedState::Hosted << false;
        QTest::newRow("unknown never") << HostedStateTrigger::HostedState::Unknown << false;
    }
    void neverHosted()
    {
        QFETCH(HostedStateTrigger::HostedState, state);
        QFETCH(bool, active);
        HostedStateTrigger trigger;
        // Starting from Hosted makes the NotHosted row a real change from inactive to active, not
        // just a check of the default.
        trigger.SetIsHosted(HostedStateTrigger::HostedState::Hosted);
        trigger.SetIsHosted(state);
        QCOMPARE(trigger.IsActive(), active);
    }

    void handPreferenceIsRightHanded()
    {
        UserHandPreferenceStateTrigger trigger;
        // Active before any setter is called, so the default wanted hand is the right one.
        QVERIFY(trigger.IsActive());
        trigger.SetHandPreference(UserHandPreferenceStateTrigger::HandPreference::LeftHanded);
        QVERIFY(!trigger.IsActive());
    }

    void connectivityFromAnyThreadReachesTheUiThread()
    {
        using State = NetworkConnectionStateTrigger::ConnectionState;
        // Set before the triggers are built, so their starting state does not depend on the
        // machine's own network.
        Connectivity::setOverride(true);
        NetworkConnectionStateTrigger connected;
        QVERIFY(connected.IsActive());
        NetworkConnectionStateTrigger disconnected;
        disconnected.SetConnectionState(State::Disconnected);
        QVERIFY(!disconnected.IsActive());
        const auto uiThread = QThread::currentThread();
        QThread* evaluatedOn = nullptr;
        auto subscription = connected.IsActiveChanged().subscribe([&](QObject*) { evaluatedOn = QThread::currentThread(); });
        // The join guarantees that the notice has been sent before the next check; a trigger that
        // still reads active must therefore be waiting for the UI thread's event loop.
        std::thread([] { Connectivity::setOverride(false); }).join();
        // Queued: nothing changed on the notifying thread.
        QVERIFY(connected.IsActive());
        // The retry runs the event loop, which delivers the queued change.
        QTRY_VERIFY(!connected.IsActive());
        QCOMPARE(evaluatedOn, uiThread);
        QVERIFY(disconnected.IsActive());
    }

    void connectivityNoticeAfterTheTriggerIsGone()
    {
        Connectivity::setOverride(true);
        {
            NetworkConnectionStateTrigger trigger;
            // The change is announced while the trigger lives, but the block ends before the event
            // loop can deliver it.
            Connectivity::setOverride(false);
        }
        // Gives anything still queued its chance to run; the test passes if nothing touches the
        // destroyed trigger.
        QCoreApplication::processEvents();
    }

    void interactionModeWithoutTouchScreenIsMouse()
    {
        UserInteractionModeTrigger trigger;
        // The mode is read from the platform, not injected, so this holds where no touch screen is
        // present.
        QCOMPARE(UserInteractionModeTrigger::CurrentMode(), UserInteractionModeTrigger::InteractionMode::Mouse);
        QVERIFY(trigger.IsActive());
        trigger.SetInteractionMode(UserInteractionModeTrigger::InteractionMode::Touch);
        QVERIFY(!trigger.IsActive());
    }

    void orientation_data()
    {
        QTest::addColumn<OrientationStateTrigger::Orientations>("wanted");
        QTest::addColumn<Qt::ScreenOrientation>("screen");
        QTest::addColumn<bool>("active");
        using O = OrientationStateTrigger::Orientations;
        QTest::newRow("landscape flipped counts as landscape") << O::Landscape << Qt::InvertedLandscapeOrientation << true;
        QTest::newRow("portrait wanted, landscape shown") << O::Portrait << Qt::LandscapeOrientation << false;
        QTest::newRow("portrait flipped") << O::Portrait << Qt::InvertedPortraitOrientation << true;
        // PrimaryOrientation is zero in Qt and names neither landscape nor portrait, so it matches
        // no wanted value.
        QTest::newRow("no orientation is inactive") << O::Landscape << Qt::PrimaryOrientation << false;
    }
    void orientation()
    {
        QFETCH(OrientationStateTrigger::Orientations, wanted);
        QFETCH(Qt::ScreenOrientation, screen);
        QFETCH(bool, active);
        OrientationStateTrigger trigger;
        trigger.SetOrientation(wanted);
        // Both orientations are shown first so that the last call has to decide. The row wanting
        // portrait is active after the second call and must drop back when landscape arrives.
        trigger.UpdateTrigger(Qt::LandscapeOrientation);
        trigger.UpdateTrigger(Qt::PortraitOrientation);
        trigger.UpdateTrigger(screen);
        QCOMPARE(trigger.IsActive(), active);
    }

    void windowTriggers()
    {
        QuickHarness harness;
        // The engine has to be prepared before it loads any markup.
        ViewsModule::prepareEngine(harness.engine());
        QVERIFY2(harness.openData("import QtQuick\nItem { MouseArea { objectName: \"area\"; anchors.fill: parent } }\n", 800, 400),
                 qPrintable(harness.errorString()));
        QQuickWindow* window = &harness.view();

        FullScreenModeTrigger fullScreen;
        fullScreen.setWindow(window);
        // By default the trigger waits for full screen, and this window is an ordinary one.
        QVERIFY(!fullScreen.IsActive());
        fullScreen.SetIsFullScreen(false);
        QVERIFY(fullScreen.IsActive());

        AdaptiveTrigger adaptive;
        adaptive.setWindow(window);
        adaptive.SetMinWindowHeight(500);
        adaptive.SetMinWindowWidth(0);
        // The resize makes the trigger compare both sizes: 810 reaches the minimum width 0, but
        // 400 stays under the minimum height 500.
        QVERIFY(harness.resize(810, 400));
        QTRY_VERIFY(!adaptive.IsActive());
        // Only the width is compared when its minimum changes.
        adaptive.SetMinWindowWidth(720);
        // 810 reaches 720, so the trigger turns active although the height is still too small.
        QVERIFY(adaptive.IsActive());

        InputTypeTrigger input;
        input.SetPointerType(InputTypeTrigger::PointerType::Mouse);
        input.SetTargetElement(harness.find(QStringLiteral("area")));
        // Having a target is not enough; the trigger needs a pointer event first.
        QVERIFY(!input.IsActive());
        harness.mouseClick(QPointF(100, 100));
        QTRY_VERIFY(input.IsActive());
        harness.touchTap(QPointF(100, 100));
        QTRY_VERIFY(!input.IsActive());
        input.SetPointerType(InputTypeTrigger::PointerType::Touch);
        // The last input was a touch, yet changing the wanted type does not turn the trigger on;
        // it takes a new tap.
        QVERIFY(!input.IsActive());
        harness.touchTap(QPointF(120, 100));
        QTRY_VERIFY(input.IsActive());
        input.SetPointerType(InputTypeTrigger::PointerType::Pen);
        harness.stylusTap(QPointF(140, 100));
        QTRY_VERIFY(input.IsActive());
        harness.mouseClick(QPointF(100, 100));
        QTRY_VERIFY(!input.IsActive());
    }
};

// The class with Q_OBJECT lives in a source file, so its generated moc code has to be included
// below.
CORVANE_TEST_MAIN_WITH(QGuiApplication, TestEnvironmentTriggers)
#include "tst_EnvironmentTriggers.moc"
