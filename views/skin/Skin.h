#pragma once

#include "views/attached/Thickness.h"
#include "views/skin/Palette.h"

#include <QColor>
#include <QObject>
#include <QQmlPropertyMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace Corvane::Views {

// The look of every page, by key: markup reads Skin.colors["Brush_…"], Skin.sizes["Size_…"],
// Skin.icons["ic_…"] and never writes a colour or size itself.
//
// The skin named by the theme style is looked up by its exact key in the packaged skin list.
// Its requested theme picks the base palette: Light only for a skin that asks for "Light";
// a skin asking for anything else, and a style that names no skin (letter case counts),
// give Dark. A skin other than Light and Dark overlays the base with the colours of its
// skin file. One instance per QML engine, made from the stored theme style.
class Skin : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString appThemeStyle READ AppThemeStyle WRITE SetAppThemeStyle NOTIFY skinChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY skinChanged)
    // Key-value objects: a lookup is a property read, and a changed skin updates the
    // bindings that read a key.
    Q_PROPERTY(QQmlPropertyMap* colors READ colors CONSTANT)
    Q_PROPERTY(QQmlPropertyMap* sizes READ sizes CONSTANT)
    Q_PROPERTY(QQmlPropertyMap* icons READ icons CONSTANT)

public:
    explicit Skin(const QString& appThemeStyle, QObject* parent = nullptr);
    static Skin* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    // The skin of the engine that runs the object's markup; a Light skin for an object
    // outside any engine.
    static const Skin& forObject(const QObject* object);

    QString AppThemeStyle() const { return m_appThemeStyle; }
    void SetAppThemeStyle(const QString& appThemeStyle);

    bool dark() const { return m_palette.dark; }
    QQmlPropertyMap* colors() const { return m_colors; }
    QQmlPropertyMap* sizes() const { return m_sizes; }
    QQmlPropertyMap* icons() const { return m_icons; }

    // An invalid colour, 0, a zero thickness, or empty path data for an unknown key.
    Q_INVOKABLE QColor color(const QString& key) const;
    Q_INVOKABLE double size(const QString& key) const;
    Q_INVOKABLE Corvane::Views::Thickness thickness(const QString& key) const;
    Q_INVOKABLE QString icon(const QString& key) const;

Q_SIGNALS:
    void skinChanged();

private:
    void load();

    QString m_appThemeStyle;
    Palette m_palette;
    QQmlPropertyMap* m_colors;
    QQmlPropertyMap* m_sizes;
    QQmlPropertyMap* m_icons;
};

} // namespace Corvane::Views
