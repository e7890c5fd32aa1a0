/*
 * Defines the per-element store behind the CorvaneAP attached properties. Each property consists
 * of a field with its default, an inline getter, a setter and a change signal, tied together by
 * its Q_PROPERTY line. Markup goes through those properties, C++ code mostly through the static
 * accessors of CorvaneAP, and both end in the same getters and setters. The initializers at the
 * end are the one place where defaults are set, since CorvaneAP reads them from a temporary object
 * of this class.
 */
#pragma once

#include "views/attached/Thickness.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Views {

// The values one element hands to the shared templates that draw it (icon paths, colours,
// sizes, small states, a user name), set in markup as CorvaneAP.<name>. Setting a value only
// stores it. Values without a default read as an invalid QVariant until set.
class CorvaneAPAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qint32 intState READ GetIntState WRITE SetIntState NOTIFY intStateChanged FINAL)
    Q_PROPERTY(QString iconSource READ GetIconSource WRITE SetIconSource NOTIFY iconSourceChanged FINAL)
    Q_PROPERTY(QVariant iconSourceLayer2 READ GetIconSourceLayer2 WRITE SetIconSourceLayer2 NOTIFY iconSourceLayer2Changed FINAL)
    Q_PROPERTY(QColor backgroundColor READ GetBackgroundColor WRITE SetBackgroundColor NOTIFY backgroundColorChanged FINAL)
    Q_PROPERTY(QColor foregroundColor READ GetForegroundColor WRITE SetForegroundColor NOTIFY foregroundColorChanged FINAL)
    Q_PROPERTY(QColor foregroundColor2 READ GetForegroundColor2 WRITE SetForegroundColor2 NOTIFY foregroundColor2Changed FINAL)
    Q_PROPERTY(QColor foregroundColorLayer2 READ GetForegroundColorLayer2 WRITE SetForegroundColorLayer2 NOTIFY foregroundColorLayer2Changed FINAL)
    Q_PROPERTY(QVariant iconSize READ GetIconSize WRITE SetIconSize NOTIFY iconSizeChanged FINAL)
    Q_PROPERTY(bool activitiesPresence READ GetActivitiesPresence WRITE SetActivitiesPresence NOTIFY activitiesPresenceChanged FINAL)
    Q_PROPERTY(QString iconSource1 READ GetIconSource1 WRITE SetIconSource1 NOTIFY iconSource1Changed FINAL)
    Q_PROPERTY(QString iconSource2 READ GetIconSource2 WRITE SetIconSource2 NOTIFY iconSource2Changed FINAL)
    Q_PROPERTY(QString iconSource3 READ GetIconSource3 WRITE SetIconSource3 NOTIFY iconSource3Changed FINAL)
    Q_PROPERTY(QString iconSource4 READ GetIconSource4 WRITE SetIconSource4 NOTIFY iconSource4Changed FINAL)
    Q_PROPERTY(QString iconSource5 READ GetIconSource5 WRITE SetIconSource5 NOTIFY iconSource5Changed FINAL)
    Q_PROPERTY(QString iconSource6 READ GetIconSource6 WRITE SetIconSource6 NOTIFY iconSource6Changed FINAL)
    Q_PROPERTY(QString symbolSource READ GetSymbolSource WRITE SetSymbolSource NOTIFY symbolSourceChanged FINAL)
    Q_PROPERTY(bool loginState READ GetLoginState WRITE SetLoginState NOTIFY loginStateChanged FINAL)
    Q_PROPERTY(QVariant userName READ GetUserName WRITE SetUserName NOTIFY userNameChanged FINAL)
    Q_PROPERTY(bool clickAction READ GetClickAction WRITE SetClickAction NOTIFY clickActionChanged FINAL)
    Q_PROPERTY(bool headerVisibility READ GetHeaderVisibility WRITE SetHeaderVisibility NOTIFY headerVisibilityChanged FINAL)
    Q_PROPERTY(QVariant headerFileCount READ GetHeaderFileCount WRITE SetHeaderFileCount NOTIFY headerFileCountChanged FINAL)
    Q_PROPERTY(QVariant tileWidth READ GetTileWidth WRITE SetTileWidth NOTIFY tileWidthChanged FINAL)
    Q_PROPERTY(QVariant tileHeight READ GetTileHeight WRITE SetTileHeight NOTIFY tileHeightChanged FINAL)
    Q_PROPERTY(Corvane::Views::Thickness tileMargin READ GetTileMargin WRITE SetTileMargin NOTIFY tileMarginChanged FINAL)
    Q_PROPERTY(QVariant itemWidth READ GetItemWidth WRITE SetItemWidth NOTIFY itemWidthChanged FINAL)
    Q_PROPERTY(QVariant itemHeight READ GetItemHeight WRITE SetItemHeight NOTIFY itemHeightChanged FINAL)

public:
    // The parent owns the object. It may be null, which CorvaneAP uses for short-lived objects
    // that only supply defaults.
    explicit CorvaneAPAttached(QObject* parent = nullptr);

    // The path data of the icon properties' default: one closed figure.
    static QString defaultIconSource();

    // Getters return copies. For strings and variants these are cheap, because Qt shares the data
    // until one side changes it.
    qint32 GetIntState() const { return m_intState; }
    // Setters are not inline because they also emit the change signal, which is what updates
    // bindings in markup.
    void SetIntState(qint32 value);
    QString GetIconSource() const { return m_iconSource; }
    void SetIconSource(const QString& value);
    // Returns whatever type was set, so the reader has to check or convert it.
    QVariant GetIconSourceLayer2() const { return m_iconSourceLayer2; }
    void SetIconSourceLayer2(const QVariant& value);
    QColor GetBackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const QColor& value);
    // The foreground colours are three separate values with no fallback among them; a template
    // picks the one it needs.
    QColor GetForegroundColor() const { return m_foregroundColor; }
    void SetForegroundColor(const QColor& value);
    QColor GetForegroundColor2() const { return m_foregroundColor2; }
    void SetForegroundColor2(const QColor& value);
    QColor GetForegroundColorLayer2() const { return m_foregroundColorLayer2; }
    void SetForegroundColorLayer2(const QColor& value);
    QVariant GetIconSize() const { return m_iconSize; }
    void SetIconSize(const QVariant& value);
    bool GetActivitiesPresence() const { return m_activitiesPresence; }
    void SetActivitiesPresence(bool value);
    // Sources 1 to 6 are independent of one another and of the plain icon source.
    QString GetIconSource1() const { return m_iconSource1; }
    void SetIconSource1(const QString& value);
    QString GetIconSource2() const { return m_iconSource2; }
    void SetIconSource2(const QString& value);
    QString GetIconSource3() const { return m_iconSource3; }
    void SetIconSource3(const QString& value);
    QString GetIconSource4() const { return m_iconSource4; }
    void SetIconSource4(const QString& value);
    QString GetIconSource5() const { return m_iconSource5; }
    void SetIconSource5(const QString& value);
    QString GetIconSource6() const { return m_iconSource6; }
    void SetIconSource6(const QString& value);
    QString GetSymbolSource() const { return m_symbolSource; }
    void SetSymbolSource(const QString& value);
    bool GetLoginState() const { return m_loginState; }
    void SetLoginState(bool value);
    QVariant GetUserName() const { return m_userName; }
    void SetUserName(const QVariant& value);
    bool GetClickAction() const { return m_clickAction; }
    void SetClickAction(bool value);
    bool GetHeaderVisibility() const { return m_headerVisibility; }
    void SetHeaderVisibility(bool value);
    QVariant GetHeaderFileCount() const { return m_headerFileCount; }
    void SetHeaderFileCount(const QVariant& value);
    QVariant GetTileWidth() const { return m_tileWidth; }
    void SetTileWidth(const QVariant& value);
    QVariant GetTileHeight() const { return m_tileHeight; }
    void SetTileHeight(const QVariant& value);
    // Returned by value, so a margin is changed by setting a whole new Thickness and not by
    // editing the result.
    Corvane::Views::Thickness GetTileMargin() const { return m_tileMargin; }
    void SetTileMargin(const Corvane::Views::Thickness& value);
    QVariant GetItemWidth() const { return m_itemWidth; }
    void SetItemWidth(const QVariant& value);
    QVariant GetItemHeight() const { return m_itemHeight; }
    void SetItemHeight(const QVariant& value);

Q_SIGNALS:
    // Each signal is emitted by its own setter after the value is stored, also when the value is
    // the same as before. None carries the value: receivers read it through the getter. The names
    // must match the NOTIFY entries above.
    void intStateChanged();
    void iconSourceChanged();
    void iconSourceLayer2Changed();
    void backgroundColorChanged();
    void foregroundColorChanged();
    void foregroundColor2Changed();
    void foregroundColorLayer2Changed();
    void iconSizeChanged();
    void activitiesPresenceChanged();
    void iconSource1Changed();
    void iconSource2Changed();
    void iconSource3Changed();
    void iconSource4Changed();
    void iconSource5Changed();
    void iconSource6Changed();
    void symbolSourceChanged();
    void loginStateChanged();
    void userNameChanged();
    void clickActionChanged();
    void headerVisibilityChanged();
    void headerFileCountChanged();
    void tileWidthChanged();
    void tileHeightChanged();
    // Covers the whole margin; there is no signal for a single side.
    void tileMarginChanged();
    void itemWidthChanged();
    void itemHeightChanged();

private:
    // -1 marks the state as not set, which leaves 0 and above free for real states.
    qint32 m_intState = -1;
    // Icon sources start with a real figure, so an element that sets no icon still has path data
    // to draw. The function is static and therefore callable here, before the object is fully
    // built.
    QString m_iconSource = defaultIconSource();
    // Left invalid on purpose of the "not set" reading: markup sees it as undefined, and C++ code
    // can ask isValid().
    QVariant m_iconSourceLayer2;
    // Given explicitly, because a default-constructed QColor is invalid and not transparent. Until
    // a colour is set, drawing with it leaves no mark.
    QColor m_backgroundColor = QColor(Qt::transparent);
    QColor m_foregroundColor = QColor(Qt::transparent);
    QColor m_foregroundColor2 = QColor(Qt::transparent);
    QColor m_foregroundColorLayer2 = QColor(Qt::transparent);
    // No default size is kept here; what an unset size means is up to the reader.
    QVariant m_iconSize;
    // The flags start as false, so whatever they stand for is off until an element turns it on.
    bool m_activitiesPresence = false;
    QString m_iconSource1 = defaultIconSource();
    QString m_iconSource2 = defaultIconSource();
    QString m_iconSource3 = defaultIconSource();
    QString m_iconSource4 = defaultIconSource();
    QString m_iconSource5 = defaultIconSource();
    QString m_iconSource6 = defaultIconSource();
    QString m_symbolSource = QStringLiteral("");
    bool m_loginState = false;
    // A QVariant and not a QString, so a name that was never set differs from one set to an empty
    // text.
    QVariant m_userName;
    bool m_clickAction = false;
    bool m_headerVisibility = false;
    // An invalid value says that no count was given, which a plain integer starting at 0 could not
    // express.
    QVariant m_headerFileCount;
    // Tile and item sizes are four independent values, and setting one leaves the other three
    // unset.
    QVariant m_tileWidth;
    QVariant m_tileHeight;
    // Starts as a value-initialized Thickness; the defaults of its parts come from that type.
    Corvane::Views::Thickness m_tileMargin = Thickness{};
    QVariant m_itemWidth;
    QVariant m_itemHeight;
};

} // namespace Corvane::Views
