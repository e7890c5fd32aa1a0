#pragma once

#include "views/triggers/TriggerValueBase.h"

#include <QPointer>
#include <QQuickWindow>

namespace Corvane::Views {

// Active while `window` is at least `minWindowWidth` wide and `minWindowHeight` high, checked
// at each size change of the window; a change of one minimum alone compares only that side
// until the next size change.
class AdaptiveTrigger : public TriggerValueBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double minWindowWidth READ MinWindowWidth WRITE SetMinWindowWidth NOTIFY minWindowWidthChanged FINAL)
    Q_PROPERTY(double minWindowHeight READ MinWindowHeight WRITE SetMinWindowHeight NOTIFY minWindowHeightChanged FINAL)
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged FINAL)

public:
    explicit AdaptiveTrigger(QObject* parent = nullptr);

    double MinWindowWidth() const { return m_minWindowWidth; }
    void SetMinWindowWidth(double value);
    double MinWindowHeight() const { return m_minWindowHeight; }
    void SetMinWindowHeight(double value);
    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);

Q_SIGNALS:
    void minWindowWidthChanged();
    void minWindowHeightChanged();
    void windowChanged();

private:
    void OnCoreWindowOnSizeChanged();

    double m_minWindowWidth = 0;
    double m_minWindowHeight = 0;
    QPointer<QQuickWindow> m_window;
    QList<QMetaObject::Connection> m_sizeWatch;
};

} // namespace Corvane::Views
