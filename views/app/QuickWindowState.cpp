/*
 * Answers questions about a window from its live state and passes its change signals on to
 * subscribers. Without a window, sizes are zero, the flags false and the bounds empty.
 */
#include "views/app/QuickWindowState.h"

#include <QQuickWindow>

namespace Corvane::Views {

QuickWindowState::QuickWindowState(QQuickWindow* window, QObject* parent) : QObject(parent), m_window(window)
{
    // Entering full screen can change width, height and state one after another, so one switch may
    // call a handler several times.
    const auto sizeChanged = [this] { m_sizeChanged.raise(); };
    connect(window, &QWindow::widthChanged, this, sizeChanged);
    connect(window, &QWindow::heightChanged, this, sizeChanged);
    connect(window, &QWindow::windowStateChanged, this, sizeChanged);
    connect(window, &QWindow::visibilityChanged, this, [this] { m_visibilityChanged.raise(); });
}

double QuickWindowState::Width() const { return m_window ? m_window->width() : 0; }
double QuickWindowState::Height() const { return m_window ? m_window->height() : 0; }

bool QuickWindowState::IsFullScreen() const { return m_window && m_window->visibility() == QWindow::FullScreen; }

void QuickWindowState::SetFullScreen(bool enabled)
{
    // The comparison also protects a maximised window: SetFullScreen(false) on it returns here
    // instead of reaching showNormal, which would shrink it.
    if (!m_window || enabled == IsFullScreen())
        return;
    if (enabled)
        m_window->showFullScreen();
    else
        m_window->showNormal();
}

Platform::EventSubscription QuickWindowState::SubscribeSizeChanged(std::function<void()> handler)
{
    return m_sizeChanged.subscribe(std::move(handler));
}

QRectF QuickWindowState::Bounds() const { return m_window ? QRectF(m_window->geometry()) : QRectF(); }

bool QuickWindowState::IsVisible() const
{
    if (!m_window)
        return false;
    const QWindow::Visibility visibility = m_window->visibility();
    // A maximised or full-screen window counts as visible, and so does one merely covered by
    // others.
    return visibility != QWindow::Hidden && visibility != QWindow::Minimized;
}

Platform::EventSubscription QuickWindowState::SubscribeVisibilityChanged(std::function<void()> handler)
{
    return m_visibilityChanged.subscribe(std::move(handler));
}

} // namespace Corvane::Views
