/*
 * Gives C++ code static access to the attached values that markup sets on an element. Every getter
 * and setter goes through attached(), which finds the element's CorvaneAPAttached or, for setters,
 * creates it. Getters never create one: without it they read the value from a temporary
 * CorvaneAPAttached, so the defaults live in that class alone. Setters pass the value on to the
 * attached object, which stores it and emits the change signal.
 */
#include "views/attached/CorvaneAP.h"

#include <QQmlEngine>

namespace Corvane::Views {

// The factory the QML engine calls when an element first needs its attached object. The element
// becomes the parent, so the values are destroyed together with it.
CorvaneAPAttached* CorvaneAP::qmlAttachedProperties(QObject* object)
{
    return new CorvaneAPAttached(object);
}

// Finds the object that markup on the same element uses too, so both sides see the same values.
// With create false the result is null for an element that has none; with create true the engine
// makes it through qmlAttachedProperties(). A null element gives null in both cases, which getters
// answer with the default and setters by doing nothing.
CorvaneAPAttached* CorvaneAP::attached(QObject* element, bool create)
{
    if (!element)
        return nullptr;
    return qobject_cast<CorvaneAPAttached*>(qmlAttachedPropertiesObject<CorvaneAP>(element, create));
}

// Gives -1 for a null element or one without attached values. The same -1 comes back when an
// attached object exists only because some other property was set on it.
qint32 CorvaneAP::GetIntState(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetIntState() : CorvaneAPAttached().GetIntState();
}

// The first set on an element creates its attached object, with all other properties at their
// defaults. Later sets, by code or markup, reuse that object.
void CorvaneAP::SetIntState(QObject* element, qint32 value)
{
    if (auto* values = attached(element, true))
        values->SetIntState(value);
}

// Without a value this is the default path data and not an empty string, so an emptiness test does
// not tell whether an icon was set.
QString CorvaneAP::GetIconSource(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetIconSource() : CorvaneAPAttached().GetIconSource();
}

void CorvaneAP::SetIconSource(QObject* element, const QString& value)
{
    if (auto* values = attached(element, true))
        values->SetIconSource(value);
}

// An invalid QVariant means no value was set, so test isValid() before converting it.
QVariant CorvaneAP::GetIconSourceLayer2(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetIconSourceLayer2() : CorvaneAPAttached().GetIconSourceLayer2();
}

// Storing an invalid QVariant makes the property read as unset again, though the attached object
// stays.
void CorvaneAP::SetIconSourceLayer2(QObject* element, const QVariant& value)
{
    if (auto* values = attached(element, true))
        values->SetIconSourceLayer2(value);
}

// The default is transparent, which is a valid QColor: isValid() does not tell an unset colour
// from a set one.
QColor CorvaneAP::GetBackgroundColor(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetBackgroundColor() : CorvaneAPAttached().GetBackgroundColor();
}

void CorvaneAP::SetBackgroundColor(QObject* element, const QColor& value)
{
    if (auto* values = attached(element, true))
        values->SetBackgroundColor(value);
}

QColor CorvaneAP::GetForegroundColor(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetForegroundColor() : CorvaneAPAttached().GetForegroundColor();
}

void CorvaneAP::SetForegroundColor(QObject* element, const QColor& value)
{
    if (auto* values = attached(element, true))
        values->SetForegroundColor(value);
}

// Independent of the first foreground colour: an unset second colour reads as transparent and does
// not fall back to the first.
QColor CorvaneAP::GetForegroundColor2(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetForegroundColor2() : CorvaneAPAttached().GetForegroundColor2();
}

void CorvaneAP::SetForegroundColor2(QObject* element, const QColor& value)
{
    if (auto* values = attached(element, true))
        values->SetForegroundColor2(value);
}

QColor CorvaneAP::GetForegroundColorLayer2(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetForegroundColorLayer2() : CorvaneAPAttached().GetForegroundColorLayer2();
}

void CorvaneAP::SetForegroundColorLayer2(QObject* element, const QColor& value)
{
    if (auto* values = attached(element, true))
        values->SetForegroundColorLayer2(value);
}

// Nothing here fixes the type of a size; the caller gets the QVariant exactly as it was set.
QVariant CorvaneAP::GetIconSize(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetIconSize() : CorvaneAPAttached().GetIconSize();
}

void CorvaneAP::SetIconSize(QObject* element, const QVariant& value)
{
    if (auto* values = attached(element, true))
        values->SetIconSize(value);
}

// False both when nothing was set and when false was set; the two cases cannot be told apart here.
bool CorvaneAP::GetActivitiesPresence(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetActivitiesPresence() : CorvaneAPAttached().GetActivitiesPresence();
}

void CorvaneAP::SetActivitiesPresence(QObject* element, bool value)
{
    if (auto* values = attached(element, true))
        values->SetActivitiesPresence(value);
}

// The numbered icon sources are separate values. Setting the plain icon source does not change
// them, and each one unset reads as the default path data.
QString CorvaneAP::GetIconSource1(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetIconSource1() : CorvaneAPAttached().GetIconSource1();
}

void CorvaneAP::SetIconSource1(QObject* element, const QString& value)
{
    if (auto* values = attached(element, true))
        values->SetIconSource1(value);
}

QString CorvaneAP::GetIconSource2(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetIconSource2() : CorvaneAPAttached().GetIconSource2();
}

void CorvaneAP::SetIconSource2(QObject* element, const QString& value)
{
    if (auto* values = attached(element, true))
        values->SetIconSource2(value);
}

QString CorvaneAP::GetIconSource3(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetIconSource3() : CorvaneAPAttached().GetIconSource3();
}

void CorvaneAP::SetIconSource3(QObject* element, const QString& value)
{
    if (auto* values = attached(element, true))
        values->SetIconSource3(value);
}

QString CorvaneAP::GetIconSource4(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetIconSource4() : CorvaneAPAttached().GetIconSource4();
}

void CorvaneAP::SetIconSource4(QObject* element, const QString& value)
{
    if (auto* values = attached(element, true))
        values->SetIconSource4(value);
}

QString CorvaneAP::GetIconSource5(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetIconSource5() : CorvaneAPAttached().GetIconSource5();
}

void CorvaneAP::SetIconSource5(QObject* element, const QString& value)
{
    if (auto* values = attached(element, true))
        values->SetIconSource5(value);
}

QString CorvaneAP::GetIconSource6(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetIconSource6() : CorvaneAPAttached().GetIconSource6();
}

void CorvaneAP::SetIconSource6(QObject* element, const QString& value)
{
    if (auto* values = attached(element, true))
        values->SetIconSource6(value);
}

QString CorvaneAP::GetSymbolSource(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetSymbolSource() : CorvaneAPAttached().GetSymbolSource();
}

void CorvaneAP::SetSymbolSource(QObject* element, const QString& value)
{
    if (auto* values = attached(element, true))
        values->SetSymbolSource(value);
}

// An element without attached values reads as logged out, that is false.
bool CorvaneAP::GetLoginState(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetLoginState() : CorvaneAPAttached().GetLoginState();
}

void CorvaneAP::SetLoginState(QObject* element, bool value)
{
    if (auto* values = attached(element, true))
        values->SetLoginState(value);
}

// An unset name is an invalid QVariant, whose toString() gives an empty string.
QVariant CorvaneAP::GetUserName(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetUserName() : CorvaneAPAttached().GetUserName();
}

void CorvaneAP::SetUserName(QObject* element, const QVariant& value)
{
    if (auto* values = attached(element, true))
        values->SetUserName(value);
}

bool CorvaneAP::GetClickAction(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetClickAction() : CorvaneAPAttached().GetClickAction();
}

void CorvaneAP::SetClickAction(QObject* element, bool value)
{
    if (auto* values = attached(element, true))
        values->SetClickAction(value);
}

// Reads false until it is set.
bool CorvaneAP::GetHeaderVisibility(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetHeaderVisibility() : CorvaneAPAttached().GetHeaderVisibility();
}

void CorvaneAP::SetHeaderVisibility(QObject* element, bool value)
{
    if (auto* values = attached(element, true))
        values->SetHeaderVisibility(value);
}

// Unset and zero differ here: an unset count is an invalid QVariant, a count of 0 is a valid one.
// After toInt() both would be 0.
QVariant CorvaneAP::GetHeaderFileCount(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetHeaderFileCount() : CorvaneAPAttached().GetHeaderFileCount();
}

void CorvaneAP::SetHeaderFileCount(QObject* element, const QVariant& value)
{
    if (auto* values = attached(element, true))
        values->SetHeaderFileCount(value);
}

QVariant CorvaneAP::GetTileWidth(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetTileWidth() : CorvaneAPAttached().GetTileWidth();
}

void CorvaneAP::SetTileWidth(QObject* element, const QVariant& value)
{
    if (auto* values = attached(element, true))
        values->SetTileWidth(value);
}

QVariant CorvaneAP::GetTileHeight(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetTileHeight() : CorvaneAPAttached().GetTileHeight();
}

void CorvaneAP::SetTileHeight(QObject* element, const QVariant& value)
{
    if (auto* values = attached(element, true))
        values->SetTileHeight(value);
}

// Returned by value: changing the result leaves the element's margin as it is until it is passed
// to SetTileMargin().
Corvane::Views::Thickness CorvaneAP::GetTileMargin(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetTileMargin() : CorvaneAPAttached().GetTileMargin();
}

void CorvaneAP::SetTileMargin(QObject* element, const Corvane::Views::Thickness& value)
{
    if (auto* values = attached(element, true))
        values->SetTileMargin(value);
}

// Kept apart from the tile width; neither one stands in for the other when it is unset.
QVariant CorvaneAP::GetItemWidth(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetItemWidth() : CorvaneAPAttached().GetItemWidth();
}

void CorvaneAP::SetItemWidth(QObject* element, const QVariant& value)
{
    if (auto* values = attached(element, true))
        values->SetItemWidth(value);
}

QVariant CorvaneAP::GetItemHeight(QObject* element)
{
    auto* values = attached(element, false);
    return values ? values->GetItemHeight() : CorvaneAPAttached().GetItemHeight();
}

void CorvaneAP::SetItemHeight(QObject* element, const QVariant& value)
{
    if (auto* values = attached(element, true))
        values->SetItemHeight(value);
}

} // namespace Corvane::Views
