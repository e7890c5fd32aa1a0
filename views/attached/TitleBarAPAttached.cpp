/*
 * Keeps one element's four colours and copies each change into the shared
 * TitleBarColors::Current(). A setter compares with its own element's value, not the shared one,
 * so setting a colour again here does not take it back from an element that changed it later.
 */
#include "views/attached/TitleBarAPAttached.h"

#include "views/attached/TitleBarColors.h"

namespace Corvane::Views {

TitleBarAPAttached::TitleBarAPAttached(QObject* parent)
    : QObject(parent)
{
}

void TitleBarAPAttached::SetForegroundColor(const QColor& value)
{
    if (value == m_foregroundColor)
        return;
    m_foregroundColor = value;
    TitleBarColors::Current().foregroundColor = value;
    // Emitted last, so a handler finds the new colour both here and in the shared record.
    Q_EMIT foregroundColorChanged();
}

void TitleBarAPAttached::SetBackgroundColor(const QColor& value)
{
    if (value == m_backgroundColor)
        return;
    m_backgroundColor = value;
    TitleBarColors::Current().backgroundColor = value;
    Q_EMIT backgroundColorChanged();
}

void TitleBarAPAttached::SetButtonForegroundColor(const QColor& value)
{
    if (value == m_buttonForegroundColor)
        return;
    m_buttonForegroundColor = value;
    TitleBarColors::Current().buttonForegroundColor = value;
    Q_EMIT buttonForegroundColorChanged();
}

void TitleBarAPAttached::SetButtonBackgroundColor(const QColor& value)
{
    if (value == m_buttonBackgroundColor)
        return;
    m_buttonBackgroundColor = value;
    TitleBarColors::Current().buttonBackgroundColor = value;
    Q_EMIT buttonBackgroundColorChanged();
}

} // namespace Corvane::Views
