#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QTimer>

#include <functional>

namespace Corvane::Views {

// A test switch of the end-to-end tests: once the window's scene has settled after a frame
// (a page loaded, the window resized, a list filled, a drawer opened), writes each visible
// item that has an objectName, and each open popup that has one, as JSON to a file:
//   {"serial": N, "page": "<registered page>", "window": {x, y, width, height},
//    "items": [{"name", "parent", "x", "y", "width", "height"[, "text"]}, ...]}
// Rectangles are in screen coordinates; "parent" is the index of the nearest named ancestor in
// the list (-1 for none); "text" is an item's text property where it has one. The file is
// replaced whole (temporary file and rename), and only when what it says has changed.
//
// UI thread only. Made only while the switch is set: without it nothing watches the frames.
class SceneRectsWriter : public QObject {
    Q_OBJECT

public:
    // pageName: the name of the page shown now (empty while there is none).
    SceneRectsWriter(QQuickWindow* window, QString path, std::function<QString()> pageName,
                     QObject* parent = nullptr);

    // Writes now if the scene differs from the file; false when the file could not be written.
    bool write();

private:
    void frameShown();

    QPointer<QQuickWindow> m_window;
    const QString m_path;
    const std::function<QString()> m_pageName;
    // Restarted by every frame: the scene has settled when it runs out.
    QTimer m_settle;
    // Runs out while frames keep coming (an animation that never stops): written all the same.
    QTimer m_longest;
    QByteArray m_written;
    int m_serial = 0;
};

} // namespace Corvane::Views
