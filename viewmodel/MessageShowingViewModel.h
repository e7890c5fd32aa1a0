#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace Corvane::ViewModel {

// The main page's overlay: a short text with a progress ring while the app waits for
// something the user must not interrupt, and two flags of the navigation pane. Once shown,
// the overlay stays at least TIME_TO_WAIT, measured on the monotonic clock of
// Platform::Clock::current().
//
// A hide that comes earlier returns at once and leaves a single-shot timer to hide the pane
// when its time is up; every show counts a generation, and the timer hides only when no show
// came after the hide that started it. So the UI thread never waits, and a later show is never
// hidden by an earlier hide. Every setter notifies, also without a change. UI thread only.
class MessageShowingViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isUiBlocked READ IsUiBlocked WRITE SetIsUiBlocked NOTIFY isUiBlockedChanged)
    Q_PROPERTY(bool isHamburgerMenuEnabled READ IsHamburgerMenuEnabled WRITE SetIsHamburgerMenuEnabled NOTIFY
                   isHamburgerMenuEnabledChanged)
    Q_PROPERTY(bool isPaneMenuClosed READ IsPaneMenuClosed WRITE SetIsPaneMenuClosed NOTIFY isPaneMenuClosedChanged)
    Q_PROPERTY(QString message READ Message WRITE SetMessage NOTIFY messageChanged)
    Q_PROPERTY(int messagePaneWidth READ MessagePaneWidth WRITE SetMessagePaneWidth NOTIFY messagePaneWidthChanged)
    Q_PROPERTY(int messagePaneHeight READ MessagePaneHeight WRITE SetMessagePaneHeight NOTIFY messagePaneHeightChanged)
    // Whether the overlay as a whole and the progress ring are shown.
    Q_PROPERTY(bool gridVisibility READ GridVisibility WRITE SetGridVisibility NOTIFY gridVisibilityChanged)
    Q_PROPERTY(bool ringVisibility READ RingVisibility WRITE SetRingVisibility NOTIFY ringVisibilityChanged)
    Q_PROPERTY(bool ringActive READ RingActive WRITE SetRingActive NOTIFY ringActiveChanged)

public:
    static constexpr int TIME_TO_WAIT = 2500;
    static constexpr int DEFAULT_WIDTH = 200;
    static constexpr int DEFAULT_HEIGHT = 128;

    explicit MessageShowingViewModel(QObject* parent = nullptr);

    // Shows the overlay with the text; blockUi also sets the blocked flag (without a notice)
    // and the box to DEFAULT_WIDTH by DEFAULT_HEIGHT. A show while shown replaces the text and
    // counts the minimum time from now.
    void ShowMessageProgress(const QString& message, bool blockUi);
    // Hides the overlay, at once when it has been shown for TIME_TO_WAIT (or never), else when
    // that time is up and no show came in between.
    void HideMessageProgress();

    bool IsUiBlocked() const { return isUiBlocked; }
    void SetIsUiBlocked(bool value);
    bool IsHamburgerMenuEnabled() const { return isHamburgerMenuEnabled; }
    void SetIsHamburgerMenuEnabled(bool value);
    bool IsPaneMenuClosed() const { return isPaneMenuClosed; }
    void SetIsPaneMenuClosed(bool value);
    QString Message() const { return message; }
    void SetMessage(const QString& value);
    int MessagePaneWidth() const { return messagePaneWidth; }
    void SetMessagePaneWidth(int value);
    int MessagePaneHeight() const { return messagePaneHeight; }
    void SetMessagePaneHeight(int value);
    bool GridVisibility() const { return messageGridVisibility; }
    void SetGridVisibility(bool value);
    bool RingVisibility() const { return messageRingVisibility; }
    void SetRingVisibility(bool value);
    bool RingActive() const { return ringActive; }
    void SetRingActive(bool value);

Q_SIGNALS:
    void isUiBlockedChanged();
    void isHamburgerMenuEnabledChanged();
    void isPaneMenuClosedChanged();
    void messageChanged();
    void messagePaneWidthChanged();
    void messagePaneHeightChanged();
    void gridVisibilityChanged();
    void ringVisibilityChanged();
    void ringActiveChanged();

private:
    void BlockUnblockUi(bool blockUi);
    void HideNow();
    void OnHideTimer();
    // Milliseconds the pane must still stay; 0 when it may go.
    qint64 RemainingShowTime() const;

    bool isUiBlocked = false;
    bool isHamburgerMenuEnabled = true;
    bool isPaneMenuClosed = false;
    QString message = QStringLiteral("");
    int messagePaneWidth = DEFAULT_WIDTH;
    int messagePaneHeight = DEFAULT_HEIGHT;
    bool messageGridVisibility = false;
    bool messageRingVisibility = false;
    bool ringActive = false;
    // Monotonic milliseconds of the last show; none before the first.
    std::optional<qint64> showTime;

    quint64 showGeneration = 0;
    quint64 hideGeneration = 0;
    QTimer hideTimer;
};

} // namespace Corvane::ViewModel
