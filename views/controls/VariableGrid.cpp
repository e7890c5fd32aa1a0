/*
 * Shows a tile's button while a mouse hovers over it. Loading needs both a completed component and
 * a window, and these can come in either order, so componentComplete and itemChange each start it
 * when theirs comes last. Loading finds and hides the button and turns on hover events, which then
 * drive its visibility; unloading turns them off.
 */
#include "views/controls/VariableGrid.h"

#include "types/Base/BroadcastBaseItem.h"
#include "views/converters/ItemInput.h"

#include <QPointingDevice>

namespace Corvane::Views {

VariableGrid::VariableGrid(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void VariableGrid::setItem(const QVariant& item)
{
    m_item = item;
    Q_EMIT itemChanged();
}

void VariableGrid::componentComplete()
{
    QQuickItem::componentComplete();
    // A window set before completion was ignored by itemChange, so it is handled here.
    if (window())
        VariableGrid_Loaded();
}

void VariableGrid::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange || !isComponentComplete())
        return;
    if (value.window)
        VariableGrid_Loaded();
    else
        VariableGrid_Unloaded();
}

void VariableGrid::VariableGrid_Loaded()
{
    m_playPauseButton = findButton(this);
    // Also resets a button that was still visible when the tile left its window.
    if (m_playPauseButton)
        m_playPauseButton->setVisible(false);
    setAcceptHoverEvents(true);
    Q_EMIT hoverWatchedChanged();
}

void VariableGrid::VariableGrid_Unloaded()
{
    setAcceptHoverEvents(false);
    Q_EMIT hoverWatchedChanged();
}

// Searches depth first, the root included, and returns the first item that matches both name and
// type, or null.
QQuickItem* VariableGrid::findButton(QQuickItem* root) const
{
    if (root->objectName() == u"playPauseButton" && root->inherits("QQuickButton"))
        return root;
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findButton(child))
            return found;
    }
    return nullptr;
}

void VariableGrid::hoverEnterEvent(QHoverEvent* event)
{
    QQuickItem::hoverEnterEvent(event);
    const bool shows = ItemInput::as<Types::Base::BroadcastBaseItem>(m_item) != nullptr;
    // The hover event alone does not tell a mouse from a pen, so the device is asked.
    const bool mouse = event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::Mouse;
    if (shows && m_playPauseButton && mouse)
        m_playPauseButton->setVisible(true);
}

void VariableGrid::hoverLeaveEvent(QHoverEvent* event)
{
    QQuickItem::hoverLeaveEvent(event);
    if (ItemInput::as<Types::Base::BroadcastBaseItem>(m_item) && m_playPauseButton)
        m_playPauseButton->setVisible(false);
}

} // namespace Corvane::Views
