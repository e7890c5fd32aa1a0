/*
 * Tests a flag that the whole process shares through one ActionLocker instance. It is a plain
 * on/off state and not a counter, so a single unlock ends any number of locks. The slots change
 * the same instance and rely on init to reset it, and the last one reads it from eight threads.
 */
#include "common/ActionLocker.h"
#include "tests/helpers/TestMain.h"

#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

using Corvane::Common::ActionLocker;

class TestActionLocker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each slot. A slot may leave the flag set, as the threaded one does,
    // and the next would otherwise start locked.
    void init() { ActionLocker::Instance().UnlockActions(); }

    void startsUnlockedAndIsOneInstance()
    {
        QVERIFY(!ActionLocker::Instance().ActionsAreLocked());
        QCOMPARE(&ActionLocker::Instance(), &ActionLocker::Instance());
    }

    void oneUnlockClearsAnyNumberOfLocks()
    {
        ActionLocker& locker = ActionLocker::Instance();
        locker.LockActions();
        locker.LockActions();
        QVERIFY(locker.ActionsAreLocked());
        locker.UnlockActions();
        QVERIFY(!locker.ActionsAreLocked());
        // Unlocking what is already unlocked changes nothing; no count can fall below zero.
        locker.UnlockActions();
        QVERIFY(!locker.ActionsAreLocked());
    }

    // The flag is set on the UI thread and read from others.
    void flagSeenFromOtherThreads()
    {
        ActionLocker::Instance().LockActions();
        std::atomic<int> sawLocked{0};
        std::vector<std::unique_ptr<QThread>> readers;
        for (int i = 0; i < 8; ++i) {
            readers.emplace_back(QThread::create([&sawLocked] {
                if (ActionLocker::Instance().ActionsAreLocked())
                    ++sawLocked;
            }));
            readers.back()->start();
        }
        // Each reader must have ended before the counter is read and before its QThread object is
        // destroyed, since destroying a running QThread aborts the program.
        for (auto& reader : readers)
            QVERIFY(reader->wait(5000));
        QCOMPARE(sawLocked.load(), 8);
    }
};

CORVANE_TEST_MAIN(TestActionLocker)
#include "tst_ActionLocker.moc"
