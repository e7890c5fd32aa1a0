#pragma once

#include "views/triggers/TriggerValueBase.h"
#include "views/triggers/WeakEventListener.h"

#include <QAbstractItemModel>
#include <QVariant>

#include <memory>

namespace Corvane::Views {

// Active while `value` is absent or empty: no value, an empty text, an empty list, a model
// without rows; any other value is not empty. A model is watched through a weak listener
// and the trigger follows its rows; when `value` changes, the listener on the previous
// model is detached, so only the current value counts.
class IsNullOrEmptyStateTrigger : public TriggerValueBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant value READ Value WRITE SetValue NOTIFY valueChanged FINAL)

public:
    explicit IsNullOrEmptyStateTrigger(QObject* parent = nullptr);
    ~IsNullOrEmptyStateTrigger() override;

    QVariant Value() const { return m_value; }
    void SetValue(const QVariant& value);

    static bool IsNullOrEmpty(const QVariant& value);

Q_SIGNALS:
    void valueChanged();

private:
    using Listener = WeakEventListener<QAbstractItemModel, QAbstractItemModel>;

    void watch(QAbstractItemModel* model);
    void detach();

    QVariant m_value = QVariant(true);
    std::shared_ptr<Listener> m_listener;
};

} // namespace Corvane::Views
