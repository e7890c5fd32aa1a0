/*
 * Reads the app's JSON scene dump into a flat list and answers lookups by scanning it in order.
 * The queries work on what read() copied, so a test has to read the file again to see a newer
 * state. The item tree survives only as parent indexes into the list, which findBelow() climbs.
 */
#include "tests/support/desktop/SceneRects.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Corvane::Tests {

namespace {

QRectF rectOf(const QJsonObject& object)
{
    return {object.value(QLatin1String("x")).toDouble(), object.value(QLatin1String("y")).toDouble(),
            object.value(QLatin1String("width")).toDouble(), object.value(QLatin1String("height")).toDouble()};
}

} // namespace

SceneRects SceneRects::read(const QString& path)
{
    SceneRects scene;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return scene;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const int serial = root.value(QLatin1String("serial")).toInt();
    // A file that does not parse gives an empty root, and a missing serial reads as 0, so both end
    // here as the empty scene.
    if (serial <= 0)
        return scene;
    scene.m_page = root.value(QLatin1String("page")).toString();
    scene.m_window = rectOf(root.value(QLatin1String("window")).toObject());
    for (const QJsonValue& value : root.value(QLatin1String("items")).toArray()) {
        const QJsonObject object = value.toObject();
        Item item;
        item.name = object.value(QLatin1String("name")).toString();
        item.text = object.value(QLatin1String("text")).toString();
        item.rect = rectOf(object);
        // The default has to be -1, because 0 is a real parent: the first item of the list.
        item.parent = object.value(QLatin1String("parent")).toInt(-1);
        item.index = static_cast<int>(scene.m_items.size());
        scene.m_items.append(item);
    }
    scene.m_serial = serial;
    return scene;
}

QList<SceneRects::Item> SceneRects::all(const QString& name) const
{
    QList<Item> found;
    for (const Item& item : m_items) {
        if (item.name == name)
            found.append(item);
    }
    return found;
}

std::optional<SceneRects::Item> SceneRects::find(const QString& name) const
{
    for (const Item& item : m_items) {
        if (item.name == name)
            return item;
    }
    return std::nullopt;
}

std::optional<SceneRects::Item> SceneRects::findWithText(const QString& name, const QString& text) const
{
    for (const Item& item : m_items) {
        if (item.name == name && item.text == text)
            return item;
    }
    return std::nullopt;
}

std::optional<SceneRects::Item> SceneRects::findBelow(const Item& ancestor, const QString& name) const
{
    const int at = ancestor.index;
    for (const Item& item : m_items) {
        if (item.name != name)
            continue;
        // Climbs parent by parent, so the depth in between does not matter: with parents -1, 0 and
        // 1, item 2 reaches item 0 through item 1. The climb starts at the parent, so the ancestor
        // is not below itself, and it ends at -1 or at an index outside the list.
        for (int up = item.parent; up >= 0 && up < m_items.size(); up = m_items[up].parent) {
            if (up == at)
                return item;
        }
    }
    return std::nullopt;
}

} // namespace Corvane::Tests
