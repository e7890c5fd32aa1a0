/*
 * Holds an icon's key, path data and tint, signalling real changes only.
 */
#include "views/skin/IconItem.h"

#include "views/skin/IconSet.h"

namespace Corvane::Views {

IconItem::IconItem(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void IconItem::setIconKey(const QString& key)
{
    if (key == m_iconKey)
        return;
    m_iconKey = key;
    // Looked up before the signal, because pathData shares iconKeyChanged and bindings reread it
    // then.
    m_pathData = IconSet::packaged().value(key);
    Q_EMIT iconKeyChanged();
}

void IconItem::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
}

} // namespace Corvane::Views
