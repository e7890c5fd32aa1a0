/*
 * Drives DisplayStateController against a fake screen saver on a session bus of the test's own,
 * and reads the recorded calls to see what was sent. The controller's state is static and carries
 * over from one test to the next, so each test has to end with the display inactive. The failure
 * case runs first, while no screen saver has been published.
 */
#include "common/device/DisplayStateController.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeScreenSaver.h"
#include "tests/support/SessionBus.h"

#include <QCoreApplication>
#include <QTest>

using Corvane::Common::DisplayStateController;
using Corvane::Tests::FakeScreenSaver;
using Corvane::Tests::SessionBus;

class TestDisplayStateController : public QObject {
    Q_OBJECT

    SessionBus m_bus;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_bus.start());
        // The name reaches the screen saver as the requesting application, as the "Inhibit corvane
        // " check below shows.
        QCoreApplication::setApplicationName(QStringLiteral("corvane"));
    }

    void failedRequestLeavesTheDisplayInactive()
    {
        // Must come before the call that warns. It also makes the test fail if the warning never
        // arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Display request"));
        DisplayStateController::ActivateDisplay();
        QVERIFY(!DisplayStateController::IsDisplayActivated());
    }

    void oneRequestWhileActive()
    {
        FakeScreenSaver saver;
        QVERIFY(saver.publish(m_bus.address()));
        // A release with nothing active sends no call.
        DisplayStateController::ReleaseDisplay();
        QVERIFY(saver.calls().isEmpty());

        DisplayStateController::ActivateDisplay();
        DisplayStateController::ActivateDisplay();
        QVERIFY(DisplayStateController::IsDisplayActivated());
        DisplayStateController::ReleaseDisplay();
        DisplayStateController::ReleaseDisplay();
        QVERIFY(!DisplayStateController::IsDisplayActivated());
        // Two activations and two releases end in one Inhibit and one UnInhibit: requests are not
        // counted, so the first release already ends the activation.
        QCOMPARE(saver.calls().size(), 2);
        QVERIFY(saver.calls()[0].startsWith("Inhibit corvane "));
        QVERIFY(saver.calls()[1].startsWith("UnInhibit "));
    }
};

CORVANE_TEST_MAIN(TestDisplayStateController)
#include "tst_DisplayStateController.moc"
