#pragma once

#include "common/AppStates.h"
#include "views/triggers/StateTriggerBase.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickWindow>

namespace Corvane::Views {

// A trigger of the size and menu families: active in one band of window widths, or on
// phones only, decided from the stored device family (read anew at each evaluation) and the
// width of its window. Evaluated once when its markup is complete and again whenever the
// window's width changes. The window is `window` when set, else the window of the item the
// trigger is declared in, else the application's first Qt Quick window. The connection to
// the window has the trigger as its context, so a trigger that dies with its page leaves
// nothing on the window. Not a member for composites.
class WindowWidthTrigger : public StateTriggerBase, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    QML_UNCREATABLE("A width trigger base is made by its subclasses")
    Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY windowChanged FINAL)

public:
    explicit WindowWidthTrigger(QObject* parent = nullptr);

    QQuickWindow* window() const { return m_window; }
    void setWindow(QQuickWindow* window);

    void classBegin() override {}
    void componentComplete() override;

    // The decision of the class for a stored family and a width.
    virtual bool IsActiveFor(Common::DeviceFamily family, double width) const = 0;

Q_SIGNALS:
    void windowChanged();

protected:
    void SetTrigger();

private:
    void follow(QQuickWindow* window);
    QQuickWindow* findWindow() const;

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickWindow> m_followed;
    bool m_explicitWindow = false;
    QMetaObject::Connection m_widthWatch;
    QMetaObject::Connection m_itemWindowWatch;
};

} // namespace Corvane::Views
