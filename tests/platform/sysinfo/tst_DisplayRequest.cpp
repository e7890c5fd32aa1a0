/*
 * Runs a display request against a session bus started for the test, first with no screen saver on
 * it, then with a fake one whose call log shows each cookie being given back.
 */
#include "platform/sysinfo/DisplayRequest.h"
#include "tests/helpers/TestMain.h"
#include "tests/support/FakeScreenSaver.h"
#include "tests/support/SessionBus.h"

#include <QCoreApplication>
#include <QTest>

using Corvane::Platform::DisplayRequest;
using Corvane::Tests::FakeScreenSaver;
using Corvane::Tests::SessionBus;

class TestDisplayRequest : public QObject {
    Q_OBJECT

    SessionBus m_bus;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_bus.start());
        QCoreApplication::setApplicationName(QStringLiteral("corvane"));
    }

    void noScreenSaverOnTheBus()
    {
        DisplayRequest request;
        // Registered ahead of requestActive(), because QTest only matches messages logged
        // afterwards and fails the test if this one never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Display request: screen saver inhibit failed"));
        QVERIFY(!request.requestActive());
        QVERIFY(!request.isActive());
    }

    void inhibitsAndGivesBackItsCookie()
    {
        FakeScreenSaver saver;
        QVERIFY(saver.publish(m_bus.address()));
        {
            DisplayRequest request(QStringLiteral("video"));
            QVERIFY(request.requestActive());
            // Asking again while active succeeds without a second Inhibit: the log below holds one
            // entry for cookie 41.
            QVERIFY(request.requestActive());
            QVERIFY(request.isActive());
            QVERIFY(request.requestRelease());
            // Nothing is held any more, so this returns false and adds no UnInhibit.
            QVERIFY(!request.requestRelease());
            QVERIFY(request.requestActive());
        } // released when it goes
        QCOMPARE(saver.calls(),
                 QStringList(
                     {"Inhibit corvane video -> 41", "UnInhibit 41", "Inhibit corvane video -> 42", "UnInhibit 42"}));
    }
};

CORVANE_TEST_MAIN(TestDisplayRequest)
#include "tst_DisplayRequest.moc"
