/*
 * Checks how MessageShower::ShowMessageDialog turns a pressed button into an answer and how it
 * fails when no dialog service is set. The service is static state shared by the tests, so answers
 * installs its own and cleanup removes it. The table compares both the returned index and the text
 * the dialog was asked to show.
 */
#include "tests/helpers/ScriptedDialogService.h"
#include "tests/helpers/TestMain.h"
#include "viewmodel/message/MessageShower.h"

#include <QTest>

#include <qcoro/qcorotask.h>

#include <stdexcept>

using Corvane::ViewModel::Message::MessageShower;

class TestMessageShower : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The service that answers installs is a local of that function, so the static pointer must
    // not survive into the next row or test.
    void cleanup() { MessageShower::SetDialogService(nullptr); }

    void answers_data()
    {
        QTest::addColumn<QString>("command1");
        QTest::addColumn<int>("pressed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("answer");

        const QString question = "ShowMessage Delete cut song | Delete 'a'? | Cancel,Delete";
        QTest::newRow("the second button answers 1") << "Delete" << 1 << question << 1;
        QTest::newRow("the first button answers 0") << "Delete" << 0 << question << 0;
        QTest::newRow("a dismissed dialog answers -1, a refusal") << "Delete" << -1 << question << -1;
        // An index counts when it belongs to a button on show. With "Cancel,Delete" those are 0
        // and 1, so 2 becomes -1, the same answer as a dismissal.
        QTest::newRow("an index of no button shown answers -1") << "Delete" << 2 << question << -1;
        // An empty second text drops the button altogether: the expected button list is "Cancel"
        // with no comma after it, and index 1 is out of range.
        QTest::newRow("no second text gives one button")
            << "" << 0 << "ShowMessage Delete cut song | Delete 'a'? | Cancel" << 0;
        QTest::newRow("a second index of a one-button dialog answers -1")
            << "" << 1 << "ShowMessage Delete cut song | Delete 'a'? | Cancel" << -1;
    }
    void answers()
    {
        QFETCH(QString, command1);
        QFETCH(int, pressed);
        QFETCH(QString, shown);
        Corvane::Tests::ScriptedDialogService dialogs;
        dialogs.buttonAnswers << pressed;
        MessageShower::SetDialogService(&dialogs);
        const int answer = QCoro::waitFor(MessageShower::ShowMessageDialog(
            QStringLiteral("Delete cut song"), QStringLiteral("Delete 'a'?"), QStringLiteral("Cancel"), command1));
        QTEST(answer, "answer");
        QCOMPARE(dialogs.calls, QStringList{shown});
    }

    void withoutDialogsTheQuestionFails()
    {
        // The exception comes out at the co_await, so it is caught inside a coroutine and turned
        // into a bool that waitFor can return.
        auto ask = []() -> QCoro::Task<bool> {
            try {
                co_await MessageShower::ShowMessageDialog(QStringLiteral("t"), QStringLiteral("c"),
                                                          QStringLiteral("Ok"));
            } catch (const std::runtime_error&) {
                co_return true;
            }
            co_return false;
        };
        QVERIFY(QCoro::waitFor(ask()));
    }
};

CORVANE_TEST_MAIN(TestMessageShower)
#include "tst_MessageShower.moc"
