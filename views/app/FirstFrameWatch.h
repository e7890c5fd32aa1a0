#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Views {

// Whether a window has shown a frame yet (markup: FirstFrameWatch { window: root.Window.window }).
// What only moves once drawn, a busy ring, waits for it: the first frame of a window blocks
// the UI thread until it is drawn, and a ring would add its own texture, its shaders and the
// frames its animation asks for to that wait. A window that has drawn already is shown at once.
class FirstFrameWatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged FINAL)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged FINAL)

public:
    explicit FirstFrameWatch(QObject* parent = nullptr);

    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);
    bool shown() const { return m_shown; }

Q_SIGNALS:
    void windowChanged();
    void shownChanged();

private:
    void setShown(bool shown);

    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_swapped;
    bool m_shown = false;
};

} // namespace Corvane::Views
