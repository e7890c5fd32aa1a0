/*
 * Declares the QML attached type and its static accessors for C++ callers. The class holds no
 * values itself: each element has its own CorvaneAPAttached, and the functions here only find it
 * and forward to it. Accessors take any QObject pointer, null included. A new property needs a
 * pair here and its storage, signal and default in CorvaneAPAttached.
 */
#pragma once

#include "views/attached/CorvaneAPAttached.h"

namespace Corvane::Views {

// The holder of the app's attached properties (markup: CorvaneAP.intState, …) and their
// accessors for code: Get<Name> gives the element's value or the default.
class CorvaneAP : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("CorvaneAP holds attached properties only")
    QML_ATTACHED(Corvane::Views::CorvaneAPAttached)

public:
    // QML finds this function by its exact name and signature, and its return type must match the
    // one in QML_ATTACHED. Code that wants an element's values uses the accessors below, since a
    // direct call makes a further object each time.
    static CorvaneAPAttached* qmlAttachedProperties(QObject* object);

    // Getters leave the element untouched: reading does not attach anything to it.
    static qint32 GetIntState(QObject* element);
    // Setters attach the value object on first use and do nothing for a null element.
    static void SetIntState(QObject* element, qint32 value);
    static QString GetIconSource(QObject* element);
    static void SetIconSource(QObject* element, const QString& value);
    // The QVariant accessors can express "not set" as an invalid value; the bool, colour and text
    // ones return an ordinary default instead.
    static QVariant GetIconSourceLayer2(QObject* element);
    static void SetIconSourceLayer2(QObject* element, const QVariant& value);
    static QColor GetBackgroundColor(QObject* element);
    static void SetBackgroundColor(QObject* element, const QColor& value);
    static QColor GetForegroundColor(QObject* element);
    static void SetForegroundColor(QObject* element, const QColor& value);
    static QColor GetForegroundColor2(QObject* element);
    static void SetForegroundColor2(QObject* element, const QColor& value);
    static QColor GetForegroundColorLayer2(QObject* element);
    static void SetForegroundColorLayer2(QObject* element, const QColor& value);
    static QVariant GetIconSize(QObject* element);
    static void SetIconSize(QObject* element, const QVariant& value);
    static bool GetActivitiesPresence(QObject* element);
    static void SetActivitiesPresence(QObject* element, bool value);
    static QString GetIconSource1(QObject* element);
    static void SetIconSource1(QObject* element, const QString& value);
    static QString GetIconSource2(QObject* element);
    static void SetIconSource2(QObject* element, const QString& value);
    static QString GetIconSource3(QObject* element);
    static void SetIconSource3(QObject* element, const QString& value);
    static QString GetIconSource4(QObject* element);
    static void SetIconSource4(QObject* element, const QString& value);
    static QString GetIconSource5(QObject* element);
    static void SetIconSource5(QObject* element, const QString& value);
    static QString GetIconSource6(QObject* element);
    static void SetIconSource6(QObject* element, const QString& value);
    static QString GetSymbolSource(QObject* element);
    static void SetSymbolSource(QObject* element, const QString& value);
    static bool GetLoginState(QObject* element);
    static void SetLoginState(QObject* element, bool value);
    static QVariant GetUserName(QObject* element);
    static void SetUserName(QObject* element, const QVariant& value);
    static bool GetClickAction(QObject* element);
    static void SetClickAction(QObject* element, bool value);
    static bool GetHeaderVisibility(QObject* element);
    static void SetHeaderVisibility(QObject* element, bool value);
    static QVariant GetHeaderFileCount(QObject* element);
    static void SetHeaderFileCount(QObject* element, const QVariant& value);
    static QVariant GetTileWidth(QObject* element);
    static void SetTileWidth(QObject* element, const QVariant& value);
    static QVariant GetTileHeight(QObject* element);
    static void SetTileHeight(QObject* element, const QVariant& value);
    // Margins travel as a Thickness of their own type, so unlike the tile sizes they have no
    // invalid state.
    static Corvane::Views::Thickness GetTileMargin(QObject* element);
    static void SetTileMargin(QObject* element, const Corvane::Views::Thickness& value);
    static QVariant GetItemWidth(QObject* element);
    static void SetItemWidth(QObject* element, const QVariant& value);
    static QVariant GetItemHeight(QObject* element);
    static void SetItemHeight(QObject* element, const QVariant& value);

private:
    // The single lookup behind all accessors; create is false for getters and true for setters.
    // Null means that there is no element or no attached object.
    static CorvaneAPAttached* attached(QObject* element, bool create);
};

} // namespace Corvane::Views
