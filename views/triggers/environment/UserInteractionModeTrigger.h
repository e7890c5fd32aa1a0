#pragma once

#include "views/triggers/TriggerValueBase.h"

#include <QPointer>
#include <QQuickWindow>

namespace Corvane::Views {

// Active while `interactionMode` equals the current one: Touch when a touch screen is
// attached, else Mouse. Evaluated at once, when the property changes and at every size change
// of `window` (connected with the trigger as context).
class UserInteractionModeTrigger : public TriggerValueBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InteractionMode interactionMode READ GetInteractionMode WRITE SetInteractionMode NOTIFY interactionModeChanged FINAL)
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged FINAL)

public:
    enum class InteractionMode : qint32 { Mouse = 0, Touch = 1 };
    Q_ENUM(InteractionMode)

    explicit UserInteractionModeTrigger(QObject* parent = nullptr);

    InteractionMode GetInteractionMode() const { return m_interactionMode; }
    void SetInteractionMode(InteractionMode value);
    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);

    static InteractionMode CurrentMode();

Q_SIGNALS:
    void interactionModeChanged();
    void windowChanged();

private:
    void UpdateTrigger(InteractionMode mode);

    InteractionMode m_interactionMode = InteractionMode::Mouse;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_sizeWatch;
};

} // namespace Corvane::Views
