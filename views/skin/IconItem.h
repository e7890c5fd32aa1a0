#pragma once

#include <QColor>
#include <QQuickItem>
#include <QString>

namespace Corvane::Views {

// The base of the Icon item: the key, its path data from the packaged icons (the same in every
// skin; empty for an unknown key) and the tint. Kept in C++ so that a tile's icon costs no
// script call and no declared properties when 1,000 tiles are made; Icon.qml draws the path.
class IconItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString iconKey READ iconKey WRITE setIconKey NOTIFY iconKeyChanged FINAL)
    Q_PROPERTY(QString pathData READ pathData NOTIFY iconKeyChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged FINAL)

public:
    explicit IconItem(QQuickItem* parent = nullptr);

    QString iconKey() const { return m_iconKey; }
    void setIconKey(const QString& key);
    QString pathData() const { return m_pathData; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

Q_SIGNALS:
    void iconKeyChanged();
    void colorChanged();

private:
    QString m_iconKey;
    QString m_pathData;
    QColor m_color;
};

} // namespace Corvane::Views
