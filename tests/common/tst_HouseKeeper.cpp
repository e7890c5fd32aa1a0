/*
 * Tests process-wide atomic state: first its start values, then that a write on the test thread is
 * visible on another thread. The fields are static and are not reset between slots, so the order
 * of the slots matters.
 */
#include "common/HouseKeeper.h"
#include "tests/helpers/TestMain.h"

#include <QTest>
#include <QThread>

using namespace Corvane::Common;

class TestHouseKeeper : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Must stay the first slot. Qt Test runs slots in the order of declaration, and the next one
    // leaves changed values behind.
    void fieldsStartAtZero()
    {
        QCOMPARE(static_cast<qint32>(HouseKeeper::ApplicationStatus.load()), 0);
        QCOMPARE(HouseKeeper::ApplicationLifeCircleState.load(), AppLifeCircleState::FOREGROUND);
        QCOMPARE(static_cast<qint32>(HouseKeeper::ApplicationWorkingMode.load()), 0);
    }

    void writtenStateIsSeenByOtherThreads()
    {
        HouseKeeper::ApplicationLifeCircleState = AppLifeCircleState::BACKGROUND;
        HouseKeeper::ApplicationWorkingMode = AppWorkingMode::OFFLINE_DUE_TO_INTERNET_PROBLEMS;
        // Both locals start with values other than the ones written above, so a reader that never
        // ran would fail the comparison.
        AppLifeCircleState seenState = AppLifeCircleState::FOREGROUND;
        AppWorkingMode seenMode = AppWorkingMode::UNKNOWN;
        std::unique_ptr<QThread> reader(QThread::create([&] {
            seenState = HouseKeeper::ApplicationLifeCircleState;
            seenMode = HouseKeeper::ApplicationWorkingMode;
        }));
        reader->start();
        // The lambda writes the locals by reference. Waiting for the thread to end makes those
        // writes visible before they are compared.
        QVERIFY(reader->wait(5000));
        QCOMPARE(seenState, AppLifeCircleState::BACKGROUND);
        QCOMPARE(seenMode, AppWorkingMode::OFFLINE_DUE_TO_INTERNET_PROBLEMS);
    }
};

CORVANE_TEST_MAIN(TestHouseKeeper)
#include "tst_HouseKeeper.moc"
