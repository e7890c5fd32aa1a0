/*
 * Picks a window, watches its width and feeds device family and width to the subclass's
 * IsActiveFor. Both setWindow and componentComplete go through follow, which keeps one width watch
 * at a time.
 */
#include "views/triggers/size/WindowWidthTrigger.h"

#include "common/settings/LocalSettings.h"

#include <QGuiApplication>
#include <QQuickItem>

namespace Corvane::Views {

// Nothing is evaluated here, because IsActiveFor is still pure virtual while the base is being
// constructed.
WindowWidthTrigger::WindowWidthTrigger(QObject* parent)
    : StateTriggerBase(parent)
{
}

void WindowWidthTrigger::setWindow(QQuickWindow* window)
{
    m_explicitWindow = window != nullptr;
    m_window = window;
    follow(window ? window : findWindow());
    Q_EMIT windowChanged();
}

void WindowWidthTrigger::componentComplete()
{
    if (!m_explicitWindow) {
        QObject* owner = parent();
        while (owner && !qobject_cast<QQuickItem*>(owner))
            owner = owner->parent();
        if (auto* item = qobject_cast<QQuickItem*>(owner)) {
            // An item may join a window later or move to another one; an explicitly set window
            // takes precedence over such moves.
            m_itemWindowWatch = connect(item, &QQuickItem::windowChanged, this, [this](QQuickWindow* window) {
                if (!m_explicitWindow)
                    follow(window ? window : findWindow());
            });
        }
        follow(findWindow());
    }
    SetTrigger();
}

QQuickWindow* WindowWidthTrigger::findWindow() const
{
    for (QObject* owner = parent(); owner; owner = owner->parent()) {
        if (auto* item = qobject_cast<QQuickItem*>(owner); item && item->window())
            return item->window();
    }
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window))
            return quick;
    }
    return nullptr;
}

void WindowWidthTrigger::follow(QQuickWindow* window)
{
    // The connection is checked as well: with a null window there is none, so the call goes on to
    // evaluate with width 0.
    if (window == m_followed && m_widthWatch)
        return;
    disconnect(m_widthWatch);
    m_followed = window;
    if (window)
        m_widthWatch = connect(window, &QWindow::widthChanged, this, [this] { SetTrigger(); });
    SetTrigger();
}

void WindowWidthTrigger::SetTrigger()
{
    // The QPointer is null once the window is destroyed, which then counts as width 0.
    const double width = m_followed ? m_followed->width() : 0.0;
    SetActive(IsActiveFor(Common::LocalSettings::GetDeviceFamily(), width));
}

} // namespace Corvane::Views
