#pragma once

#include "views/triggers/TriggerValueBase.h"

#include <QPointer>
#include <QQuickWindow>

namespace Corvane::Views {

// Active while `isFullScreen` equals whether `window` is shown full screen. Evaluated when
// isFullScreen is set (also to the same value) and at every visibility change of the window,
// connected with the trigger as context.
class FullScreenModeTrigger : public TriggerValueBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isFullScreen READ IsFullScreen WRITE SetIsFullScreen NOTIFY isFullScreenChanged FINAL)
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged FINAL)

public:
    explicit FullScreenModeTrigger(QObject* parent = nullptr);

    bool IsFullScreen() const { return isFullScreen; }
    void SetIsFullScreen(bool value);
    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);

Q_SIGNALS:
    void isFullScreenChanged();
    void windowChanged();

private:
    void UpdateTrigger(bool isFullScreenMode);

    bool isFullScreen = false;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_visibilityWatch;
};

} // namespace Corvane::Views
