/*
 * Shows and hides the overlay through the single setters, so each part reaches its bindings as a
 * separate signal. A show raises the generation and stamps the clock; a hide either clears the
 * overlay at once or notes the generation and arms the timer, whose slot compares both before it
 * clears. The stamp survives a hide, so a repeated hide long after the last show also runs at
 * once.
 */
#include "viewmodel/MessageShowingViewModel.h"

#include "platform/core/Clock.h"

namespace Corvane::ViewModel {

MessageShowingViewModel::MessageShowingViewModel(QObject* parent) : QObject(parent), hideTimer(this)
{
    hideTimer.setObjectName(QStringLiteral("hideTimer"));
    hideTimer.setSingleShot(true);
    // A coarse timer may fire a little early; the tick checks the clock anyway.
    hideTimer.setTimerType(Qt::PreciseTimer);
    connect(&hideTimer, &QTimer::timeout, this, &MessageShowingViewModel::OnHideTimer);
}

void MessageShowingViewModel::ShowMessageProgress(const QString& text, bool blockUi)
{
    // Outdates a pending hide without stopping its timer: if the hide noted generation 4 and this
    // show makes it 5, OnHideTimer returns without effect.
    ++showGeneration;
    BlockUnblockUi(blockUi);
    if (blockUi) {
        SetMessagePaneWidth(DEFAULT_WIDTH);
        SetMessagePaneHeight(DEFAULT_HEIGHT);
    }
    SetMessage(text);
    SetRingActive(true);
    SetRingVisibility(true);
    SetGridVisibility(true);
    // Stamped last, so time spent in slots called directly by the setters does not count towards
    // the minimum.
    showTime = Platform::Clock::current().monotonicMs();
}

void MessageShowingViewModel::HideMessageProgress()
{
    // Shown at 1000 and hidden at 1800, 800 ms have passed and 1700 remain; from 3500 on the
    // result is 0.
    const qint64 remaining = RemainingShowTime();
    if (remaining == 0) {
        hideTimer.stop();
        HideNow();
        return;
    }
    hideGeneration = showGeneration;
    // Starting a running QTimer restarts it, so repeated hides leave a single timeout. The cast is
    // lossless, as the remaining time is at most TIME_TO_WAIT.
    hideTimer.start(static_cast<int>(remaining));
}

void MessageShowingViewModel::OnHideTimer()
{
    if (hideGeneration != showGeneration)
        return;
    const qint64 remaining = RemainingShowTime();
    if (remaining > 0) {
        // The generation is kept here: this is still the same hide, only waiting for its rest.
        hideTimer.start(static_cast<int>(remaining));
        return;
    }
    HideNow();
}

qint64 MessageShowingViewModel::RemainingShowTime() const
{
    if (!showTime)
        return 0;
    const qint64 elapsed = Platform::Clock::current().monotonicMs() - *showTime;
    // A monotonic clock never goes back; were it to, the wait would still not pass TIME_TO_WAIT.
    if (elapsed < 0)
        return TIME_TO_WAIT;
    return elapsed >= TIME_TO_WAIT ? 0 : TIME_TO_WAIT - elapsed;
}

void MessageShowingViewModel::HideNow()
{
    BlockUnblockUi(false);
    SetMessagePaneWidth(0);
    SetMessagePaneHeight(0);
    SetMessage(QStringLiteral(""));
    SetRingActive(false);
    SetRingVisibility(false);
    SetGridVisibility(false);
}

// Show and hide both change the flag through here, so bindings to isUiBlocked hear nothing;
// SetIsUiBlocked is the path that notifies.
void MessageShowingViewModel::BlockUnblockUi(bool blockUi) { isUiBlocked = blockUi; }

void MessageShowingViewModel::SetIsUiBlocked(bool value)
{
    isUiBlocked = value;
    Q_EMIT isUiBlockedChanged();
}

void MessageShowingViewModel::SetIsHamburgerMenuEnabled(bool value)
{
    isHamburgerMenuEnabled = value;
    Q_EMIT isHamburgerMenuEnabledChanged();
}

void MessageShowingViewModel::SetIsPaneMenuClosed(bool value)
{
    isPaneMenuClosed = value;
    Q_EMIT isPaneMenuClosedChanged();
}

void MessageShowingViewModel::SetMessage(const QString& value)
{
    message = value;
    Q_EMIT messageChanged();
}

void MessageShowingViewModel::SetMessagePaneWidth(int value)
{
    messagePaneWidth = value;
    Q_EMIT messagePaneWidthChanged();
}

void MessageShowingViewModel::SetMessagePaneHeight(int value)
{
    messagePaneHeight = value;
    Q_EMIT messagePaneHeightChanged();
}

void MessageShowingViewModel::SetGridVisibility(bool value)
{
    messageGridVisibility = value;
    Q_EMIT gridVisibilityChanged();
}

void MessageShowingViewModel::SetRingVisibility(bool value)
{
    messageRingVisibility = value;
    Q_EMIT ringVisibilityChanged();
}

void MessageShowingViewModel::SetRingActive(bool value)
{
    ringActive = value;
    Q_EMIT ringActiveChanged();
}

} // namespace Corvane::ViewModel
