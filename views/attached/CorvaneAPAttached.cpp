/*
 * Holds the setters of the attached values and the default icon path. Each setter stores first and
 * emits afterwards, so a handler or binding that reads the property back gets the new value. No
 * setter compares with the old value: setting an equal value emits again.
 */
#include "views/attached/CorvaneAPAttached.h"

namespace Corvane::Views {

// The values come from the initializers in the class. The parent is the element when QML attaches
// the object, and null for the temporaries that CorvaneAP reads defaults from.
CorvaneAPAttached::CorvaneAPAttached(QObject* parent)
    : QObject(parent)
{
}

// One curve and two straight lines, closed by the final z. The literal is built at compile time,
// so the many fields that start with it share its data and copy no text.
QString CorvaneAPAttached::defaultIconSource()
{
    return QStringLiteral("M156.887,65.1362 C154.085,106.459 177.198,103.658 177.198,103.658 L186.303,77.0429 L182.801,56.7318 z");
}

// Any qint32 is accepted, with no range check; setting -1 brings back the initial state.
void CorvaneAPAttached::SetIntState(qint32 value)
{
    m_intState = value;
    Q_EMIT intStateChanged();
}

void CorvaneAPAttached::SetIconSource(const QString& value)
{
    m_iconSource = value;
    Q_EMIT iconSourceChanged();
}

// The QVariant is stored as given, whatever type it holds, and an invalid one clears the value.
void CorvaneAPAttached::SetIconSourceLayer2(const QVariant& value)
{
    m_iconSourceLayer2 = value;
    Q_EMIT iconSourceLayer2Changed();
}

void CorvaneAPAttached::SetBackgroundColor(const QColor& value)
{
    m_backgroundColor = value;
    Q_EMIT backgroundColorChanged();
}

void CorvaneAPAttached::SetForegroundColor(const QColor& value)
{
    m_foregroundColor = value;
    Q_EMIT foregroundColorChanged();
}

void CorvaneAPAttached::SetForegroundColor2(const QColor& value)
{
    m_foregroundColor2 = value;
    Q_EMIT foregroundColor2Changed();
}

void CorvaneAPAttached::SetForegroundColorLayer2(const QColor& value)
{
    m_foregroundColorLayer2 = value;
    Q_EMIT foregroundColorLayer2Changed();
}

void CorvaneAPAttached::SetIconSize(const QVariant& value)
{
    m_iconSize = value;
    Q_EMIT iconSizeChanged();
}

// Setting false on a fresh object still emits, although the value was false before.
void CorvaneAPAttached::SetActivitiesPresence(bool value)
{
    m_activitiesPresence = value;
    Q_EMIT activitiesPresenceChanged();
}

// Each numbered source has its own signal, so a change redraws only what is bound to that one.
void CorvaneAPAttached::SetIconSource1(const QString& value)
{
    m_iconSource1 = value;
    Q_EMIT iconSource1Changed();
}

void CorvaneAPAttached::SetIconSource2(const QString& value)
{
    m_iconSource2 = value;
    Q_EMIT iconSource2Changed();
}

void CorvaneAPAttached::SetIconSource3(const QString& value)
{
    m_iconSource3 = value;
    Q_EMIT iconSource3Changed();
}

void CorvaneAPAttached::SetIconSource4(const QString& value)
{
    m_iconSource4 = value;
    Q_EMIT iconSource4Changed();
}

void CorvaneAPAttached::SetIconSource5(const QString& value)
{
    m_iconSource5 = value;
    Q_EMIT iconSource5Changed();
}

void CorvaneAPAttached::SetIconSource6(const QString& value)
{
    m_iconSource6 = value;
    Q_EMIT iconSource6Changed();
}

void CorvaneAPAttached::SetSymbolSource(const QString& value)
{
    m_symbolSource = value;
    Q_EMIT symbolSourceChanged();
}

void CorvaneAPAttached::SetLoginState(bool value)
{
    m_loginState = value;
    Q_EMIT loginStateChanged();
}

void CorvaneAPAttached::SetUserName(const QVariant& value)
{
    m_userName = value;
    Q_EMIT userNameChanged();
}

void CorvaneAPAttached::SetClickAction(bool value)
{
    m_clickAction = value;
    Q_EMIT clickActionChanged();
}

void CorvaneAPAttached::SetHeaderVisibility(bool value)
{
    m_headerVisibility = value;
    Q_EMIT headerVisibilityChanged();
}

void CorvaneAPAttached::SetHeaderFileCount(const QVariant& value)
{
    m_headerFileCount = value;
    Q_EMIT headerFileCountChanged();
}

void CorvaneAPAttached::SetTileWidth(const QVariant& value)
{
    m_tileWidth = value;
    Q_EMIT tileWidthChanged();
}

void CorvaneAPAttached::SetTileHeight(const QVariant& value)
{
    m_tileHeight = value;
    Q_EMIT tileHeightChanged();
}

// The margin is replaced as a whole and has one signal for all its parts.
void CorvaneAPAttached::SetTileMargin(const Corvane::Views::Thickness& value)
{
    m_tileMargin = value;
    Q_EMIT tileMarginChanged();
}

void CorvaneAPAttached::SetItemWidth(const QVariant& value)
{
    m_itemWidth = value;
    Q_EMIT itemWidthChanged();
}

// As with the other setters, a handler of this signal must not set the same property
// unconditionally, or it would call itself without end.
void CorvaneAPAttached::SetItemHeight(const QVariant& value)
{
    m_itemHeight = value;
    Q_EMIT itemHeightChanged();
}

} // namespace Corvane::Views
