/*
 * Tests the pane that shows a progress message, above all its minimum time: a hide sooner than
 * 2500 ms after the last show leaves the pane up and starts a timer for the rest. Elapsed time
 * comes from a FixedClock moved by hand, while the timer is a real QTimer. The tests therefore
 * advance the clock first and then let a QTRY macro run the event loop until the timer has fired.
 * init installs the clock before each test and cleanup removes it.
 */
#include "platform/core/Clock.h"
#include "tests/helpers/TestMain.h"
#include "viewmodel/MessageShowingViewModel.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Corvane;
using Platform::Clock;
using Platform::FixedClock;
using ViewModel::MessageShowingViewModel;

namespace {

// Depends on the timer being a direct child named "hideTimer". The callers use the result without
// a null check, so the pane must own the timer from its construction on, even if no hide was ever
// delayed.
QTimer* hideTimerOf(MessageShowingViewModel& pane)
{
    return pane.findChild<QTimer*>(QStringLiteral("hideTimer"), Qt::FindDirectChildrenOnly);
}

// A box of 0 by 0 is part of being hidden here. A new pane does not pass, although nothing of it
// is visible, because it starts with a box of 200 by 128.
bool isHidden(const MessageShowingViewModel& pane)
{
    return !pane.GridVisibility() && !pane.RingVisibility() && !pane.RingActive() && pane.Message().isEmpty()
        && pane.MessagePaneWidth() == 0 && pane.MessagePaneHeight() == 0 && !pane.IsUiBlocked();
}

// Leaves out the box size and the blocked flag, as these depend on whether the show was a blocking
// one.
bool isShowing(const MessageShowingViewModel& pane, const QString& text)
{
    return pane.GridVisibility() && pane.RingVisibility() && pane.RingActive() && pane.Message() == text;
}

} // namespace

// The clock is a member because Clock::setCurrent takes its address, and it has to outlive each
// pane made in a test.
class TestMessageShowingViewModel : public QObject {
    Q_OBJECT

    FixedClock m_clock;

private Q_SLOTS:
    void init()
    {
        m_clock.setUtc(QDateTime(QDate(2026, 12, 19), QTime(14, 5, 9), Qt::UTC));
        Clock::setCurrent(&m_clock);
    }

    // Qt Test calls this after a failed test too, so no pointer to m_clock is left behind as the
    // current clock.
    void cleanup() { Clock::setCurrent(nullptr); }

    void newPaneIsHiddenWithThePaneFlags()
    {
        const MessageShowingViewModel pane;
        QVERIFY(!pane.IsUiBlocked());
        QVERIFY(pane.IsHamburgerMenuEnabled());
        QVERIFY(!pane.IsPaneMenuClosed());
        QCOMPARE(pane.Message(), QStringLiteral(""));
        // Needed besides the comparison above, since a null QString compares equal to an empty
        // one.
        QVERIFY(!pane.Message().isNull());
        QCOMPARE(pane.MessagePaneWidth(), 200);
        QCOMPARE(pane.MessagePaneHeight(), 128);
        QVERIFY(!pane.GridVisibility());
        QVERIFY(!pane.RingVisibility());
        QVERIFY(!pane.RingActive());
    }

    void blockingShowSetsTheBoxAndTheBlockedFlagWithoutItsNotice()
    {
        MessageShowingViewModel pane;
        // Brings the box to 0 by 0 first, so the blocking show has a size to restore. The spies
        // are made after it and do not count its signals.
        pane.HideMessageProgress();
        QSignalSpy blocked(&pane, &MessageShowingViewModel::isUiBlockedChanged);
        QSignalSpy width(&pane, &MessageShowingViewModel::messagePaneWidthChanged);
        QSignalSpy grid(&pane, &MessageShowingViewModel::gridVisibilityChanged);
        pane.ShowMessageProgress(QStringLiteral("Logging in"), true);
        QVERIFY(isShowing(pane, QStringLiteral("Logging in")));
        QVERIFY(pane.IsUiBlocked());
        // The getter already says blocked, but a listener to isUiBlockedChanged hears nothing of
        // it.
        QCOMPARE(blocked.count(), 0);
        QCOMPARE(pane.MessagePaneWidth(), 200);
        QCOMPARE(pane.MessagePaneHeight(), 128);
        QCOMPARE(width.count(), 1);
        QCOMPARE(grid.count(), 1);
    }

    void showWithoutBlockingKeepsTheBoxSize()
    {
        MessageShowingViewModel pane;
        pane.HideMessageProgress();
        pane.ShowMessageProgress(QStringLiteral("Loading"), false);
        QVERIFY(isShowing(pane, QStringLiteral("Loading")));
        QVERIFY(!pane.IsUiBlocked());
        // The hide left the box at 0 by 0 and a show without blocking does not touch it.
        QCOMPARE(pane.MessagePaneWidth(), 0);
        QCOMPARE(pane.MessagePaneHeight(), 0);
    }

    void hideWithoutAShowHidesAtOnceWithNotices()
    {
        MessageShowingViewModel pane;
        QSignalSpy grid(&pane, &MessageShowingViewModel::gridVisibilityChanged);
        QSignalSpy message(&pane, &MessageShowingViewModel::messageChanged);
        pane.HideMessageProgress();
        QVERIFY(isHidden(pane));
        // The grid was already invisible and the message already empty, yet each sends a notice:
        // the hide does not compare with the old value.
        QCOMPARE(grid.count(), 1);
        QCOMPARE(message.count(), 1);
        QVERIFY(!hideTimerOf(pane)->isActive());
    }

    // When the hide comes, how long the pane still stays (0: it goes at once).
    void hideWaitsOutTheRestOfTheMinimumTime_data()
    {
        // The rest is 2500 minus the time shown, for example 2500 - 600 = 1900. The limit itself
        // counts as over: at 2500 ms no timer is started.
        QTest::addColumn<qint64>("shownForMs");
        QTest::addColumn<int>("remainingMs");
        QTest::newRow("hidden after 600 ms: stays 1900 ms more") << qint64(600) << 1900;
        QTest::newRow("hidden after 2499 ms: stays 1 ms more") << qint64(2499) << 1;
        QTest::newRow("hidden after exactly 2500 ms: goes at once") << qint64(2500) << 0;
        QTest::newRow("hidden after 4 s: goes at once") << qint64(4000) << 0;
    }

    void hideWaitsOutTheRestOfTheMinimumTime()
    {
        QFETCH(qint64, shownForMs);
        QFETCH(int, remainingMs);
        MessageShowingViewModel pane;
        pane.ShowMessageProgress(QStringLiteral("Logging in"), true);
        m_clock.advanceMs(shownForMs);
        pane.HideMessageProgress();
        if (remainingMs == 0) {
            QVERIFY(isHidden(pane));
            QVERIFY(!hideTimerOf(pane)->isActive());
            return;
        }
        // The hide returned at once; the pane is still up and a timer holds the rest.
        QVERIFY(isShowing(pane, QStringLiteral("Logging in")));
        QVERIFY(hideTimerOf(pane)->isActive());
        QCOMPARE(hideTimerOf(pane)->interval(), remainingMs);
    }

    // The real timer runs out and hides the pane by itself once the clock says the time is up.
    void pendingHideHidesWhenItsTimeIsUp()
    {
        MessageShowingViewModel pane;
        pane.ShowMessageProgress(QStringLiteral("Logging in"), true);
        // Leaves 2500 - 2300 = 200 ms for the timer. The clock is moved by those 200 ms before the
        // event loop runs, so the timer finds the time up when it fires.
        m_clock.advanceMs(2300);
        pane.HideMessageProgress();
        QVERIFY(isShowing(pane, QStringLiteral("Logging in")));
        m_clock.advanceMs(200);
        QTRY_VERIFY(isHidden(pane));
        QVERIFY(!hideTimerOf(pane)->isActive());
    }

    // A timer that fires before the clock has moved on (coarse timers may) waits again.
    void earlyTimerWaitsForTheClock()
    {
        MessageShowingViewModel pane;
        pane.ShowMessageProgress(QStringLiteral("Logging in"), true);
        m_clock.advanceMs(600);
        pane.HideMessageProgress();
        m_clock.advanceMs(1000);
        // Makes the timer fire on the next pass of the event loop with only 1600 ms on the clock.
        // It also sets the interval to 0, so the 900 below (2500 - 1600) can only come from the
        // timeout starting the wait again.
        hideTimerOf(pane)->start(0);
        QTRY_COMPARE(hideTimerOf(pane)->interval(), 900);
        QVERIFY(isShowing(pane, QStringLiteral("Logging in")));
        QVERIFY(hideTimerOf(pane)->isActive());
        m_clock.advanceMs(900);
        hideTimerOf(pane)->start(0);
        QTRY_VERIFY(isHidden(pane));
    }

    // The UI thread never waited for the first hide, so a show can come before its time is up:
    // that show stands until its own hide, however long it stays.
    void showAfterAnEarlyHideIsNotUndone()
    {
        MessageShowingViewModel pane;
        pane.ShowMessageProgress(QStringLiteral("Logging in"), true);
        m_clock.advanceMs(600);
        pane.HideMessageProgress();
        m_clock.advanceMs(1000);
        pane.ShowMessageProgress(QStringLiteral("Loading page"), true);
        m_clock.advanceMs(3000);
        // The clock is 3000 ms past the second show, so the minimum time alone would allow hiding.
        // The pane stays because the second show cancelled the pending hide.
        hideTimerOf(pane)->start(0);
        QTRY_VERIFY(!hideTimerOf(pane)->isActive());
        QVERIFY(isShowing(pane, QStringLiteral("Loading page")));
        QVERIFY(pane.IsUiBlocked());
        pane.HideMessageProgress();
        QVERIFY(isHidden(pane));
    }

    // A hide of the second show waits for that show's minimum time.
    void hideOfALaterShowCountsFromThatShow()
    {
        MessageShowingViewModel pane;
        pane.ShowMessageProgress(QStringLiteral("Logging in"), true);
        m_clock.advanceMs(600);
        pane.HideMessageProgress();
        m_clock.advanceMs(1000);
        pane.ShowMessageProgress(QStringLiteral("Loading page"), true);
        m_clock.advanceMs(1000);
        pane.HideMessageProgress();
        // Counted from the second show, 2500 - 1000 = 1500. From the first show 2600 ms have
        // passed, and the pane would have gone at once.
        QCOMPARE(hideTimerOf(pane)->interval(), 1500);
        m_clock.advanceMs(1500);
        hideTimerOf(pane)->start(0);
        QTRY_VERIFY(isHidden(pane));
    }

    void secondShowReplacesTheTextAndRestartsTheMinimumTime()
    {
        MessageShowingViewModel pane;
        pane.ShowMessageProgress(QStringLiteral("first"), true);
        m_clock.advanceMs(2000);
        pane.ShowMessageProgress(QStringLiteral("second"), true);
        m_clock.advanceMs(1000);
        pane.HideMessageProgress();
        QVERIFY(isShowing(pane, QStringLiteral("second")));
        // No hide came between the shows, and still the count starts again: 1000 ms after "second"
        // leaves 1500, though "first" began 3000 ms ago.
        QCOMPARE(hideTimerOf(pane)->interval(), 1500);
    }

    // Only the monotonic clock counts: a show before midnight and a hide after it wait the
    // rest of the minimum time, not a day.
    void wallClockJumpsDoNotCount()
    {
        MessageShowingViewModel pane;
        m_clock.setUtc(QDateTime(QDate(2026, 12, 19), QTime(23, 59, 59, 500), Qt::UTC));
        pane.ShowMessageProgress(QStringLiteral("Logging in"), true);
        // Moves the wall time on by one second across midnight. Only the 1000 ms of advanceMs
        // count, so 1500 are left; with the jump counted as well it would be 500.
        m_clock.setUtc(QDateTime(QDate(2026, 12, 20), QTime(0, 0, 0, 500), Qt::UTC));
        m_clock.advanceMs(1000);
        pane.HideMessageProgress();
        QCOMPARE(hideTimerOf(pane)->interval(), 1500);
        // Sets the wall time back by 36 hours. An elapsed time taken from it would be negative and
        // keep the pane up, but 2500 ms on the monotonic clock are enough.
        m_clock.setUtc(QDateTime(QDate(2026, 12, 18), QTime(12, 0), Qt::UTC));
        pane.ShowMessageProgress(QStringLiteral("again"), true);
        m_clock.advanceMs(2500);
        pane.HideMessageProgress();
        QVERIFY(isHidden(pane));
    }

    void paneFlagsStayThroughShowAndHide()
    {
        MessageShowingViewModel pane;
        QSignalSpy closed(&pane, &MessageShowingViewModel::isPaneMenuClosedChanged);
        pane.SetIsHamburgerMenuEnabled(false);
        pane.SetIsPaneMenuClosed(true);
        pane.SetIsPaneMenuClosed(true);
        // Setting true twice gives two notices, as the setter does not filter out an unchanged
        // value.
        QCOMPARE(closed.count(), 2);
        pane.ShowMessageProgress(QStringLiteral("x"), true);
        // Past the minimum time, so the hide is complete when the flags are checked.
        m_clock.advanceMs(3000);
        pane.HideMessageProgress();
        QVERIFY(!pane.IsHamburgerMenuEnabled());
        QVERIFY(pane.IsPaneMenuClosed());
    }
};

// The main has to provide a Qt application object: the hide timer fires only with an event
// dispatcher in its thread.
CORVANE_TEST_MAIN(TestMessageShowingViewModel)
#include "tst_MessageShowingViewModel.moc"
