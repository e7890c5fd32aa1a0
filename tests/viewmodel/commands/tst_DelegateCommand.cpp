/*
 * Checks a command built from an action and an optional condition: when it runs, that it refuses
 * to exist without an action, and whom its change signal reaches.
 */
#include "tests/helpers/TestMain.h"
#include "viewmodel/commands/DelegateCommand.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using Corvane::ViewModel::DelegateCommand;

class TestDelegateCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void condition_data()
    {
        // -1 stands for no condition, 0 for one that returns false and 1 for one that returns
        // true.
        QTest::addColumn<int>("condition");
        QTest::addColumn<bool>("runs");
        QTest::newRow("without a condition it always runs") << -1 << true;
        QTest::newRow("a true condition lets it run") << 1 << true;
        QTest::newRow("a false condition keeps it still") << 0 << false;
    }
    void condition()
    {
        QFETCH(int, condition);
        QFETCH(bool, runs);
        int ran = 0;
        // Left empty for -1, which the command has to treat as permission to run.
        std::function<bool()> canExecute;
        if (condition >= 0)
            canExecute = [condition] { return condition == 1; };
        DelegateCommand command([&ran] { ++ran; }, canExecute);
        QCOMPARE(command.CanExecute(QStringLiteral("ignored")), runs);
        // Called by name through the meta-object; the 42 has no effect on the action, which takes
        // no argument.
        QVERIFY(QMetaObject::invokeMethod(&command, "Execute", Q_ARG(QVariant, QVariant(42))));
        QCOMPARE(ran, runs ? 1 : 0);
    }

    void noActionFailsAtOnce()
    {
        try {
            DelegateCommand command({});
            QFAIL("made without an action");
        } catch (const std::invalid_argument& error) {
            QCOMPARE(QByteArray(error.what()), QByteArray("execute"));
        }
    }

    void raiseReachesSubscribersOnly()
    {
        DelegateCommand command([] {});
        command.RaiseCanExecuteChanged();
        // The spy is attached after the first raise, so it counts 1 and not 2.
        QSignalSpy changed(&command, &DelegateCommand::CanExecuteChanged);
        command.RaiseCanExecuteChanged();
        QCOMPARE(changed.size(), 1);
    }
};

CORVANE_TEST_MAIN(TestDelegateCommand)
#include "tst_DelegateCommand.moc"
