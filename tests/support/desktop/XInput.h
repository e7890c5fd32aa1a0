#pragma once

#include <QPointF>
#include <QString>
#include <QStringList>

namespace Corvane::Tests {

// Real X input on a desktop session's display through xdotool: the pointer moved to screen
// coordinates (from the app's scene dump, never written into a test), buttons, keys and
// text, and the window of a process found by its pid. Each call waits for xdotool to end.
class XInput {
public:
    // display: ":N" of the session.
    explicit XInput(QString display);

    // The visible windows of the process (X window ids); empty while it has none mapped.
    QStringList windowsOf(qint64 pid) const;
    // The first of them; empty when it has none.
    QString windowOf(qint64 pid) const;
    // Every visible window of the display that has a title, whoever made it.
    QStringList visibleWindows() const;

    // Moves the pointer there and presses and releases the button (1 left, 3 right, 8 back).
    bool click(const QPointF& at, int button = 1) const;
    bool rightClick(const QPointF& at) const { return click(at, 3); }
    bool doubleClick(const QPointF& at) const;
    // A button at the pointer where it is.
    bool button(int button) const;
    // Keys as xdotool names them ("alt+Left", "Return", "ctrl+f"), to the window with the
    // input focus; the window is given the focus first.
    bool key(const QString& window, const QString& keys) const;
    bool type(const QString& window, const QString& text) const;
    // The window's size, as a user dragging its border or a tiling desktop sets it.
    bool resize(const QString& window, int width, int height) const;
    // Asks the window manager to minimise the window (the window manager does it: a session
    // without one leaves the window as it is).
    bool minimise(const QString& window) const;

    // Runs "xdotool <arguments>" on the display; false when it does not end with 0.
    bool run(const QStringList& arguments, QString* output = nullptr) const;

private:
    const QString m_display;
};

} // namespace Corvane::Tests
