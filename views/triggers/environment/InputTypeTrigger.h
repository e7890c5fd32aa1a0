#pragma once

#include "views/triggers/TriggerValueBase.h"

#include <QPointer>
#include <QQuickItem>

namespace Corvane::Views {

// Active while the last press on `targetElement` came from a pointer of `pointerType`
// (touch, pen or mouse). Inactive before the first press; a change of pointerType alone
// waits for the next press.
class InputTypeTrigger : public TriggerValueBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PointerType pointerType READ GetPointerType WRITE SetPointerType NOTIFY pointerTypeChanged FINAL)
    Q_PROPERTY(QQuickItem* targetElement READ TargetElement WRITE SetTargetElement NOTIFY targetElementChanged FINAL)

public:
    enum class PointerType : qint32 { Touch = 0, Pen = 1, Mouse = 2 };
    Q_ENUM(PointerType)

    explicit InputTypeTrigger(QObject* parent = nullptr);

    PointerType GetPointerType() const { return m_pointerType; }
    void SetPointerType(PointerType value);
    QQuickItem* TargetElement() const { return m_targetElement; }
    void SetTargetElement(QQuickItem* value);

    // The kind of a pressing device; none for kinds without a match.
    static std::optional<PointerType> KindOf(const QInputDevice* device);

Q_SIGNALS:
    void pointerTypeChanged();
    void targetElementChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PointerType m_pointerType = PointerType::Pen;
    QPointer<QQuickItem> m_targetElement;
};

} // namespace Corvane::Views
