/*
 * Exercises the test doubles for the view-model ports, so that a failure in a view-model test can
 * be told from a failure in its double. A slot builds its own doubles, fills the answer script
 * where one is needed, calls the port and then compares the recorded calls, so no state passes
 * between slots. Most calls go through a reference to the port type, as a view model would make
 * them. Dialog answers are coroutine results, which is why QCoro::waitFor runs them to their end
 * before the comparison.
 */
#include "tests/helpers/ScriptedBackSource.h"
#include "tests/helpers/ScriptedDialogService.h"
#include "tests/helpers/ScriptedFrameHost.h"
#include "tests/helpers/ScriptedListSelection.h"
#include "tests/helpers/ScriptedMenuPresenter.h"
#include "tests/helpers/ScriptedPageHost.h"
#include "tests/helpers/ScriptedVideoSurfaceHost.h"
#include "tests/helpers/ScriptedWindowState.h"
#include "tests/helpers/TestMain.h"

#include <QCoroTask>
#include <QTest>

using namespace Corvane;

// The doubles the view-model tests drive the ports with: each records what it is asked and
// answers from its script, and the events they raise reach only live subscriptions.
class TestScriptedPorts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void frameAnswersNavigationsInOrder()
    {
        Tests::ScriptedFrameHost frame;
        // One answer is scripted for two navigations: the first takes it and returns false, the
        // second finds the script used up and returns true.
        frame.navigateAnswers = {false};
        ViewModel::Ports::FrameHost& port = frame;
        QVERIFY(!port.Navigate(QStringLiteral("RadioPage"), QVariant(1)));
        QVERIFY(port.Navigate(QStringLiteral("EpisodePage"), QVariant(2)));
        port.ClosePane();
        // A refused navigation is recorded too, and the entry holds the page name without the
        // QVariant argument.
        QCOMPARE(frame.calls,
                 (QStringList{QStringLiteral("Navigate RadioPage"), QStringLiteral("Navigate EpisodePage"),
                              QStringLiteral("ClosePane")}));
    }

    void sizeEventsReachOnlyLiveSubscriptions()
    {
        Tests::ScriptedPageHost page;
        Tests::ScriptedWindowState window;
        int pageChanges = 0;
        int windowChanges = 0;
        {
            // The returned object keeps the handler attached, so it needs a name. Both
            // subscriptions end at the closing brace, and the resizes after it must leave the
            // counters at 1.
            const auto onPage = static_cast<ViewModel::Ports::PageHost&>(page).SubscribeSizeChanged(
                [&] { ++pageChanges; });
            const auto onWindow = static_cast<ViewModel::Ports::WindowState&>(window).SubscribeSizeChanged(
                [&] { ++windowChanges; });
            page.resize(800, 600);
            // Going full screen has to raise the size event as well: it is the only window change
            // in this scope, yet windowChanges must end at 1.
            window.setFullScreen(true);
            QVERIFY(page.hasSizeHandlers() && window.hasSizeHandlers());
        }
        page.resize(400, 300);
        window.resize(400, 300);
        QCOMPARE(pageChanges, 1);
        QCOMPARE(windowChanges, 1);
        QVERIFY(!page.hasSizeHandlers() && !window.hasSizeHandlers());
        // The doubles keep their state without a listener: the width follows the last resize, and
        // resizing the window does not leave full screen.
        QCOMPARE(page.Width(), 400.0);
        QVERIFY(window.IsFullScreen());
    }

    void backRequestStopsAtTheFirstHandlerThatTakesIt()
    {
        Tests::ScriptedBackSource back;
        QStringList order;
        // Handlers run in the order they subscribed and share one flag by reference. Taking the
        // request does not keep the second handler from being called; it reads true and has to
        // leave the request alone.
        const auto first = back.SubscribeBackRequested([&](bool& handled) {
            order << (handled ? QStringLiteral("first saw handled") : QStringLiteral("first took it"));
            handled = true;
        });
        const auto second = back.SubscribeBackRequested([&](bool& handled) {
            order << (handled ? QStringLiteral("second saw handled") : QStringLiteral("second took it"));
        });
        QVERIFY(back.requestBack());
        QCOMPARE(order, (QStringList{QStringLiteral("first took it"), QStringLiteral("second saw handled")}));
    }

    void dialogsAnswerFromTheScript()
    {
        Tests::ScriptedDialogService dialogs;
        dialogs.buttonAnswers = {1};
        dialogs.textAnswers = {QStringLiteral("secret")};
        ViewModel::Ports::DialogService& port = dialogs;
        QCOMPARE(QCoro::waitFor(port.ShowMessage(QStringLiteral("Delete cut song"), QStringLiteral("Delete 'a'?"),
                                                 {QStringLiteral("Cancel"), QStringLiteral("Delete")})),
                 1);
        // The only button answer went to the first question, so this one gets -1, which is no
        // index into the button list.
        QCOMPARE(QCoro::waitFor(port.ShowMessage(QStringLiteral("t"), QStringLiteral("m"), {QStringLiteral("OK")})),
                 -1);
        QCOMPARE(QCoro::waitFor(port.AskText(QStringLiteral("Sign in"), QStringLiteral("Password"), true)),
                 QStringLiteral("secret"));
        // A null string, not just an empty one, marks that no answer was given; an empty text
        // typed by the user would be a different result.
        QVERIFY(QCoro::waitFor(port.AskText(QStringLiteral("Sign in"), QStringLiteral("Name"), false)).isNull());
        QCOMPARE(dialogs.calls.first(), QStringLiteral("ShowMessage Delete cut song | Delete 'a'? | Cancel,Delete"));
        // Index 2 is the first AskText, after the two ShowMessage calls. Its third argument, true,
        // shows up as the last part of the entry.
        QCOMPARE(dialogs.calls.at(2), QStringLiteral("AskText Sign in | Password | password"));
    }

    void menuHandsTheChosenEntryBack()
    {
        Tests::ScriptedMenuPresenter menu;
        QString chosen;
        ViewModel::Ports::MenuEntry entry;
        entry.text = QStringLiteral("Play");
        entry.actionType = QStringLiteral("play");
        entry.itemId = QStringLiteral("42");
        // Without a shown menu there is nothing to choose from, so the call returns false.
        QVERIFY(!menu.choose(0));
        static_cast<ViewModel::Ports::MenuPresenter&>(menu).ShowMenu(
            {entry}, QPointF(10, 20), [&](const ViewModel::Ports::MenuEntry& picked) { chosen = picked.actionType; });
        // The menu has one entry, so index 1 is out of range. The refusal must leave the menu
        // open, or choosing index 0 next would fail.
        QVERIFY(!menu.choose(1));
        QVERIFY(menu.choose(0));
        QCOMPARE(chosen, QStringLiteral("play"));
        QCOMPARE(menu.calls, QStringList{QStringLiteral("ShowMenu 1 at 10,20")});
    }

    void listAndVideoRecordTheirCalls()
    {
        Tests::ScriptedListSelection list;
        ViewModel::Ports::ListSelection& selection = list;
        selection.ScrollIntoView(3);
        selection.SetSelectedIndex(3);
        QCOMPARE(selection.SelectedIndex(), 3);
        QCOMPARE(list.calls, (QStringList{QStringLiteral("ScrollIntoView 3"), QStringLiteral("SetSelectedIndex 3")}));

        Tests::ScriptedVideoSurfaceHost video;
        // The first placement is refused and the second succeeds, so HasSurface is true only
        // because of the retry.
        video.placeAnswers = {false};
        ViewModel::Ports::VideoSurfaceHost& surface = video;
        QVERIFY(!surface.PlaceSurface());
        QVERIFY(surface.PlaceSurface());
        QVERIFY(surface.HasSurface());
        surface.SetFullWindow(true);
        surface.RemoveSurface();
        QVERIFY(!surface.HasSurface());
        QCOMPARE(video.calls.last(), QStringLiteral("RemoveSurface"));
    }
};

CORVANE_TEST_MAIN(TestScriptedPorts)
#include "tst_ScriptedPorts.moc"
