/*
 * Writes the visible named items of a window as one JSON document, and replaces the target file
 * when the content has changed. Every swapped frame restarts a short timer and starts a longer one
 * if that is idle; whichever runs out first calls write(). There a SceneWalk first looks up the
 * open popups, then descends from the content item and appends to the same JsonWriter. The last
 * content and the serial move on only after a successful commit, so a failed write does not count
 * as written.
 */
#include "views/app/SceneRectsWriter.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <QHash>
#include <QQuickItem>
#include <QSaveFile>

namespace Corvane::Views {

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// One lone frame is written 150 ms later. With a frame every 100 ms this wait never ends, and the
// 1000 ms limit triggers the write instead.
constexpr int kSettleMs = 150;
constexpr int kLongestMs = 1000;

void key(JsonWriter& json, const char* name) { json.Key(name); }

void text(JsonWriter& json, const QString& value)
{
    const QByteArray utf8 = value.toUtf8();
    json.String(utf8.constData(), static_cast<rapidjson::SizeType>(utf8.size()));
}

// Adds four members to the object that is open in the writer; the caller starts and ends that
// object.
void rectangle(JsonWriter& json, const QRectF& rect)
{
    key(json, "x");
    json.Double(rect.x());
    key(json, "y");
    json.Double(rect.y());
    key(json, "width");
    json.Double(rect.width());
    key(json, "height");
    json.Double(rect.height());
}

// The scene's named items in order, each with the index of its nearest named ancestor.
class SceneWalk {
public:
    // The popup table holds plain item pointers, so a SceneWalk serves one pass only: write()
    // makes a new one each time.
    SceneWalk(QQuickWindow& window, JsonWriter& json) : m_window(window), m_json(json)
    {
        // A popup is no item: its name goes to the item that shows it.
        for (QObject* object : window.findChildren<QObject*>()) {
            if (!object->inherits("QQuickPopup") || object->objectName().isEmpty())
                continue;
            QQuickItem* item = object->property("contentItem").value<QQuickItem*>();
            // Climbs from the content to the enclosing popup item, since that is the item walk()
            // will meet; it ends at null when there is none.
            while (item && !item->inherits("QQuickPopupItem"))
                item = item->parentItem();
            if (item && object->property("visible").toBool())
                m_popupNames.insert(item, object->objectName());
        }
    }

    void walk(QQuickItem* item, int parent)
    {
        // isVisible() also covers the ancestors, so nothing below a hidden item could be shown and
        // the whole branch is skipped.
        if (!item->isVisible())
            return;
        const QString name = m_popupNames.value(item, item->objectName());
        // An unnamed item hands its own parent index down. With A (named) over B (unnamed) over C
        // (named), A gets index 0 and C gets index 1 with parent 0.
        if (!name.isEmpty())
            parent = add(item, name, parent);
        for (QQuickItem* child : item->childItems())
            walk(child, parent);
    }

private:
    int add(QQuickItem* item, const QString& name, int parent)
    {
        const QRectF scene = item->mapRectToScene(item->boundingRect());
        m_json.StartObject();
        key(m_json, "name");
        text(m_json, name);
        key(m_json, "parent");
        m_json.Int(parent);
        rectangle(m_json, QRectF(m_window.mapToGlobal(scene.topLeft()), scene.size()));
        const QVariant shown = item->property("text");
        if (shown.typeId() == QMetaType::QString) {
            key(m_json, "text");
            text(m_json, shown.toString());
        }
        m_json.EndObject();
        // The index equals the object's place in the "items" array, because each call adds exactly
        // one object.
        return m_count++;
    }

    QQuickWindow& m_window;
    JsonWriter& m_json;
    QHash<QQuickItem*, QString> m_popupNames;
    int m_count = 0;
};

} // namespace

SceneRectsWriter::SceneRectsWriter(QQuickWindow* window, QString path, std::function<QString()> pageName,
                                   QObject* parent)
    : QObject(parent), m_window(window), m_path(std::move(path)), m_pageName(std::move(pageName))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    m_longest.setSingleShot(true);
    m_longest.setInterval(kLongestMs);
    connect(&m_settle, &QTimer::timeout, this, &SceneRectsWriter::write);
    connect(&m_longest, &QTimer::timeout, this, &SceneRectsWriter::write);
    // Swapped on the render thread where it has one: handled here, on the UI thread.
    connect(window, &QQuickWindow::frameSwapped, this, &SceneRectsWriter::frameShown);
}

void SceneRectsWriter::frameShown()
{
    m_settle.start();
    if (!m_longest.isActive())
        m_longest.start();
}

bool SceneRectsWriter::write()
{
    // Both timers stop, so that the one still running does not write the same frames a second
    // time.
    m_settle.stop();
    m_longest.stop();
    if (!m_window)
        return false;
    rapidjson::StringBuffer buffer;
    JsonWriter json(buffer);
    json.StartObject();
    key(json, "page");
    text(json, m_pageName ? m_pageName() : QString());
    key(json, "window");
    json.StartObject();
    rectangle(json, QRectF(m_window->geometry()));
    json.EndObject();
    key(json, "items");
    json.StartArray();
    SceneWalk(*m_window, json).walk(m_window->contentItem(), -1);
    json.EndArray();
    json.EndObject();
    const QByteArray scene(buffer.GetString(), static_cast<qsizetype>(buffer.GetSize()));
    if (scene == m_written)
        return true;

    // The serial goes in front, so that a reader can tell one state of the scene from the next.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The scene text starts with a brace, which mid(1) drops: {"page":… becomes
    // {"serial":1,"page":… on the first write.
    const QByteArray serial = "{\"serial\":" + QByteArray::number(m_serial + 1) + ',';
    file.write(serial);
    file.write(scene.mid(1));
    // commit() also fails when an earlier write to the file failed, so those results are not
    // looked at; the old file then stays.
    if (!file.commit())
        return false;
    m_written = scene;
    ++m_serial;
    return true;
}

} // namespace Corvane::Views
