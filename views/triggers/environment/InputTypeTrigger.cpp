/*
 * Watches presses on one item through an event filter and compares the kind of the pressing device
 * with the wanted one.
 */
#include "views/triggers/environment/InputTypeTrigger.h"

#include <QPointerEvent>

namespace Corvane::Views {

InputTypeTrigger::InputTypeTrigger(QObject* parent)
    : TriggerValueBase(parent)
{
}

void InputTypeTrigger::SetPointerType(PointerType value)
{
    m_pointerType = value;
    Q_EMIT pointerTypeChanged();
}

void InputTypeTrigger::SetTargetElement(QQuickItem* value)
{
    // The filter leaves the old element first, so presses there no longer reach this trigger.
    if (m_targetElement)
        m_targetElement->removeEventFilter(this);
    m_targetElement = value;
    if (value)
        value->installEventFilter(this);
    Q_EMIT targetElementChanged();
}

// Several devices share a kind: a touch pad counts as Mouse and an airbrush as Pen.
std::optional<InputTypeTrigger::PointerType> InputTypeTrigger::KindOf(const QInputDevice* device)
{
    if (!device)
        return std::nullopt;
    switch (device->type()) {
    case QInputDevice::DeviceType::TouchScreen:
        return PointerType::Touch;
    case QInputDevice::DeviceType::Stylus:
    case QInputDevice::DeviceType::Airbrush:
        return PointerType::Pen;
    case QInputDevice::DeviceType::Mouse:
    case QInputDevice::DeviceType::TouchPad:
        return PointerType::Mouse;
    default:
        return std::nullopt;
    }
}

bool InputTypeTrigger::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // These three event types are all QPointerEvent subclasses, which the cast below relies on.
    if (watched == m_targetElement && (type == QEvent::MouseButtonPress || type == QEvent::TouchBegin || type == QEvent::TabletPress)) {
        const auto* pointerEvent = static_cast<const QPointerEvent*>(event);
        const auto kind = KindOf(pointerEvent->device());
        // A device without a kind makes the trigger inactive rather than keeping the previous
        // state.
        SetIsActive(kind && *kind == m_pointerType);
    }
    return TriggerValueBase::eventFilter(watched, event);
}

} // namespace Corvane::Views
