#include "tests/helpers/TestMain.h"
#include "views/app/SceneRectsWriter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Corvane::Views::SceneRectsWriter;

namespace {

// Named items at known places: one below an unnamed one, one hidden with a named child, a
// popup shut and one open.
const QByteArray kScene = R"(
import QtQuick
import QtQuick.Controls
Window {
    width: 300; height: 200; visible: true
    Rectangle {
        objectName: "outer"; x: 10; y: 20; width: 100; height: 50
        Text { objectName: "label"; x: 5; y: 6; text: "Hello" }
        Item { x: 1; y: 1; Item { objectName: "deep"; x: 2; y: 3; width: 4; height: 5 } }
    }
    Rectangle { objectName: "hidden"; visible: false; Rectangle { objectName: "underHidden" } }
    Popup { objectName: "shutPopup"; width: 10; height: 10 }
    Popup {
        objectName: "openPopup"; x: 150; y: 60; width: 70; height: 80; padding: 0; visible: true
        enter: null
        Item { objectName: "inPopup"; width: 10; height: 10 }
    }
}
)";

QJsonObject readScene(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// The entry of that name; an empty object when there is none.
QJsonObject entry(const QJsonObject& scene, const QString& name, int* index = nullptr)
{
    const QJsonArray items = scene.value(QLatin1String("items")).toArray();
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].toObject().value(QLatin1String("name")).toString() == name) {
            if (index)
                *index = i;
            return items[i].toObject();
        }
    }
    return {};
}

// Whether an ancestor of the entry of that name is the entry at the index.
bool below(const QJsonObject& scene, const QString& name, int ancestor)
{
    const QJsonArray items = scene.value(QLatin1String("items")).toArray();
    int up = entry(scene, name).value(QLatin1String("parent")).toInt(-1);
    for (int steps = 0; up >= 0 && up < items.size() && steps < items.size(); ++steps) {
        if (up == ancestor)
            return true;
        up = items[up].toObject().value(QLatin1String("parent")).toInt(-1);
    }
    return false;
}

QRectF rectOf(const QJsonObject& item)
{
    return {item.value(QLatin1String("x")).toDouble(), item.value(QLatin1String("y")).toDouble(),
            item.value(QLatin1String("width")).toDouble(), item.value(QLatin1String("height")).toDouble()};
}

} // namespace

// The end-to-end tests' scene dump: which items it names, where, and when the file changes.
class TestSceneRectsWriter : public QObject {
    Q_OBJECT

private:
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QTemporaryDir m_dir;

    QString path() const { return m_dir.filePath(QStringLiteral("scene.json")); }

private Q_SLOTS:
    void init()
    {
        QQmlComponent component(&m_engine);
        component.setData(kScene, QUrl());
        m_window.reset(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(m_window, qPrintable(component.errorString()));
        m_window->setPosition(40, 30);
        QFile::remove(path());
    }
    void cleanup() { m_window.reset(); }

    // Once the frames settle: each visible named item and open named popup in screen
    // coordinates, with its nearest named ancestor and its text; nothing hidden or shut.
    void writesTheVisibleNamedItemsInScreenCoordinates()
    {
        SceneRectsWriter writer(m_window.get(), path(), [] { return QStringLiteral("DashboardPage"); });
        m_window->contentItem()->update();
        QTRY_VERIFY(QFile::exists(path()));
        const QJsonObject scene = readScene(path());
        QCOMPARE(scene.value(QLatin1String("serial")).toInt(), 1);
        QCOMPARE(scene.value(QLatin1String("page")).toString(), QStringLiteral("DashboardPage"));
        QCOMPARE(rectOf(scene.value(QLatin1String("window")).toObject()), QRectF(40, 30, 300, 200));

        int outer = -1;
        QCOMPARE(rectOf(entry(scene, QStringLiteral("outer"), &outer)), QRectF(50, 50, 100, 50));
        QCOMPARE(entry(scene, QStringLiteral("outer")).value(QLatin1String("parent")).toInt(), -1);
        const QJsonObject label = entry(scene, QStringLiteral("label"));
        QCOMPARE(label.value(QLatin1String("parent")).toInt(), outer);
        QCOMPARE(label.value(QLatin1String("text")).toString(), QStringLiteral("Hello"));
        QCOMPARE(rectOf(label).topLeft(), QPointF(55, 56));
        // An unnamed item between them is passed over.
        const QJsonObject deep = entry(scene, QStringLiteral("deep"));
        QCOMPARE(deep.value(QLatin1String("parent")).toInt(), outer);
        QCOMPARE(rectOf(deep), QRectF(53, 54, 4, 5));
        QVERIFY(!deep.contains(QLatin1String("text")));

        QVERIFY(entry(scene, QStringLiteral("hidden")).isEmpty());
        QVERIFY(entry(scene, QStringLiteral("underHidden")).isEmpty());
        QVERIFY(entry(scene, QStringLiteral("shutPopup")).isEmpty());
        int popup = -1;
        QCOMPARE(rectOf(entry(scene, QStringLiteral("openPopup"), &popup)), QRectF(190, 90, 70, 80));
        // Below the popup (its content item, which Qt names, comes between).
        QVERIFY(below(scene, QStringLiteral("inPopup"), popup));
        // Written whole under its name: no temporary file beside it.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("scene.json")});
    }

    // The same scene leaves the file alone; a change writes the next state.
    void rewritesOnlyWhatChanged()
    {
        SceneRectsWriter writer(m_window.get(), path(), {});
        m_window->contentItem()->update();
        QTRY_VERIFY(QFile::exists(path()));
        const QDateTime first = QFileInfo(path()).lastModified();
        QVERIFY(writer.write());
        QCOMPARE(readScene(path()).value(QLatin1String("serial")).toInt(), 1);
        QCOMPARE(QFileInfo(path()).lastModified(), first);

        m_window->findChild<QQuickItem*>(QStringLiteral("label"))->setProperty("text", QStringLiteral("Bye"));
        QTRY_COMPARE(readScene(path()).value(QLatin1String("serial")).toInt(), 2);
        QCOMPARE(entry(readScene(path()), QStringLiteral("label")).value(QLatin1String("text")).toString(),
                 QStringLiteral("Bye"));
        QCOMPARE(readScene(path()).value(QLatin1String("page")).toString(), QString());
    }

    void aFolderThatIsNotThereIsAFailedWrite()
    {
        SceneRectsWriter writer(m_window.get(), m_dir.filePath(QStringLiteral("gone/scene.json")), {});
        QVERIFY(!writer.write());
    }
};

CORVANE_TEST_MAIN_WITH(QGuiApplication, TestSceneRectsWriter)
#include "tst_SceneRectsWriter.moc"
