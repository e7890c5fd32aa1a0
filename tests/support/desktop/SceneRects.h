#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace Corvane::Tests {

// What the app's scene dump says (the switch CORVANE_TEST_SCENE_RECTS): the page shown, the
// window, and each visible named item (and open named popup) with its rectangle in screen
// coordinates, in the scene's order.
class SceneRects {
public:
    struct Item {
        QString name;
        // The item's text property, where it has one.
        QString text;
        QRectF rect;
        // Its own index in items(), and that of its nearest named ancestor (-1 for none).
        int index = -1;
        int parent = -1;
        QPointF centre() const { return rect.center(); }
    };

    // The dump in the file; an empty scene (serial 0) when it is missing or unreadable.
    static SceneRects read(const QString& path);

    bool isEmpty() const { return m_serial == 0; }
    // Counts up with each state the app wrote.
    int serial() const { return m_serial; }
    // The registered name of the page shown ("DashboardPage", "RadioPage", ...).
    QString page() const { return m_page; }
    QRectF window() const { return m_window; }
    const QList<Item>& items() const { return m_items; }

    // Every visible item of that name.
    QList<Item> all(const QString& name) const;
    // The first visible item of that name.
    std::optional<Item> find(const QString& name) const;
    // The first of that name whose text is the text.
    std::optional<Item> findWithText(const QString& name, const QString& text) const;
    // The first item of that name below the ancestor (one of items()).
    std::optional<Item> findBelow(const Item& ancestor, const QString& name) const;
    // Whether an item of that name is visible.
    bool has(const QString& name) const { return find(name).has_value(); }

private:
    int m_serial = 0;
    QString m_page;
    QRectF m_window;
    QList<Item> m_items;
};

} // namespace Corvane::Tests
