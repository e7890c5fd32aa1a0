/*
 * Compares the window's size with two minimums, from the size signals of the current window and
 * from the setters of the minimums. Without a window the setters only store.
 */
#include "views/triggers/environment/AdaptiveTrigger.h"

namespace Corvane::Views {

AdaptiveTrigger::AdaptiveTrigger(QObject* parent)
    : TriggerValueBase(parent)
{
}

void AdaptiveTrigger::SetMinWindowWidth(double value)
{
    m_minWindowWidth = value;
    if (m_window)
        SetIsActive(m_window->width() >= value);
    Q_EMIT minWindowWidthChanged();
}

void AdaptiveTrigger::SetMinWindowHeight(double value)
{
    m_minWindowHeight = value;
    if (m_window)
        SetIsActive(m_window->height() >= value);
    Q_EMIT minWindowHeightChanged();
}

void AdaptiveTrigger::setWindow(QQuickWindow* window)
{
    // The old window is disconnected first; otherwise its resizes would evaluate the size of the
    // new one.
    for (const auto& connection : std::as_const(m_sizeWatch))
        disconnect(connection);
    m_sizeWatch.clear();
    m_window = window;
    // Assigning a window evaluates nothing by itself; the state keeps its value until a resize or
    // a new minimum.
    if (window) {
        m_sizeWatch << connect(window, &QWindow::widthChanged, this, &AdaptiveTrigger::OnCoreWindowOnSizeChanged)
                    << connect(window, &QWindow::heightChanged, this, &AdaptiveTrigger::OnCoreWindowOnSizeChanged);
    }
    Q_EMIT windowChanged();
}

void AdaptiveTrigger::OnCoreWindowOnSizeChanged()
{
    // Both sides must fit: with minimums 640 and 480, an 800 by 400 window is inactive.
    SetIsActive(m_window->width() >= m_minWindowWidth && m_window->height() >= m_minWindowHeight);
}

} // namespace Corvane::Views
