/*
 * Matches the wanted mode against the attached input devices, which are listed afresh at each
 * evaluation. Construction, a changed mode and a new window width lead to UpdateTrigger, while
 * setWindow only moves the width watch.
 */
#include "views/triggers/environment/UserInteractionModeTrigger.h"

#include <QInputDevice>

namespace Corvane::Views {

UserInteractionModeTrigger::UserInteractionModeTrigger(QObject* parent)
    : TriggerValueBase(parent)
{
    UpdateTrigger(m_interactionMode);
}

UserInteractionModeTrigger::InteractionMode UserInteractionModeTrigger::CurrentMode()
{
    // One touch screen is enough for Touch, even beside a mouse; an empty device list gives Mouse.
    for (const QInputDevice* device : QInputDevice::devices()) {
        if (device->type() == QInputDevice::DeviceType::TouchScreen)
            return InteractionMode::Touch;
    }
    return InteractionMode::Mouse;
}

void UserInteractionModeTrigger::SetInteractionMode(InteractionMode value)
{
    if (value == m_interactionMode)
        return;
    m_interactionMode = value;
    UpdateTrigger(value);
    Q_EMIT interactionModeChanged();
}

void UserInteractionModeTrigger::setWindow(QQuickWindow* window)
{
    // Without this, width changes of the previous window would still evaluate the trigger.
    disconnect(m_sizeWatch);
    m_window = window;
    if (window) {
        m_sizeWatch = connect(window, &QWindow::widthChanged, this, [this] { UpdateTrigger(m_interactionMode); });
    }
    Q_EMIT windowChanged();
}

void UserInteractionModeTrigger::UpdateTrigger(InteractionMode mode)
{
    SetIsActive(mode == CurrentMode());
}

} // namespace Corvane::Views
