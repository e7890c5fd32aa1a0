/*
 * Decides whether a value is absent or empty and, for an item model, keeps the answer current as
 * rows come and go. SetValue drops the old model's listener, evaluates the new value once and then
 * watches it if it is a model. From then on the model's signals lead through the listener back to
 * SetIsActive.
 */
#include "views/triggers/IsNullOrEmptyStateTrigger.h"

#include "views/triggers/TriggerValueChange.h"
#include "views/triggers/TriggerValueConversion.h"

#include <QStringList>

namespace Corvane::Views {

IsNullOrEmptyStateTrigger::IsNullOrEmptyStateTrigger(QObject* parent)
    : TriggerValueBase(parent)
{
}

IsNullOrEmptyStateTrigger::~IsNullOrEmptyStateTrigger()
{
    detach();
}

bool IsNullOrEmptyStateTrigger::IsNullOrEmpty(const QVariant& value)
{
    if (TriggerValueConversion::isAbsent(value))
        return true;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString().isEmpty();
    case QMetaType::QStringList:
        return value.toStringList().isEmpty();
    case QMetaType::QVariantList:
        return value.toList().isEmpty();
    case QMetaType::QVariantMap:
        return value.toMap().isEmpty();
    default:
        break;
    }
    // An object that is not an item model falls through and counts as not empty.
    if (value.metaType().flags() & QMetaType::PointerToQObject) {
        if (auto* model = qobject_cast<QAbstractItemModel*>(value.value<QObject*>()))
            return model->rowCount() == 0;
    }
    return false;
}

void IsNullOrEmptyStateTrigger::SetValue(const QVariant& value)
{
    if (!TriggerValueChange::differs(m_value, value))
        return;
    m_value = value;
    detach();
    SetIsActive(IsNullOrEmpty(value));
    if (value.metaType().flags() & QMetaType::PointerToQObject) {
        if (auto* model = qobject_cast<QAbstractItemModel*>(value.value<QObject*>()))
            watch(model);
    }
    Q_EMIT valueChanged();
}

void IsNullOrEmptyStateTrigger::watch(QAbstractItemModel* model)
{
    auto listener = std::make_shared<Listener>(model);
    // The model's connections hold the listener, so the callback must not assume that the trigger
    // still exists.
    QPointer<IsNullOrEmptyStateTrigger> self(this);
    listener->OnEventAction = [self](QAbstractItemModel* instance, QAbstractItemModel*) {
        if (self)
            self->SetIsActive(instance->rowCount() == 0);
    };
    // The connections live in the model; they hold the listener.
    auto connections = std::make_shared<QList<QMetaObject::Connection>>();
    // The list is shared because it is filled only after this action has been stored.
    listener->OnDetachAction = [connections](QAbstractItemModel*, Listener*) {
        for (const auto& connection : std::as_const(*connections))
            QObject::disconnect(connection);
    };
    // The model is also the context object of each connection, so the raw pointer is not used
    // after the model is gone.
    const auto onChange = [listener, model] { listener->OnEvent(model); };
    *connections << connect(model, &QAbstractItemModel::rowsInserted, model, onChange)
                 << connect(model, &QAbstractItemModel::rowsRemoved, model, onChange)
                 << connect(model, &QAbstractItemModel::modelReset, model, onChange)
                 << connect(model, &QAbstractItemModel::layoutChanged, model, onChange);
    m_listener = std::move(listener);
}

void IsNullOrEmptyStateTrigger::detach()
{
    // Moving the pointer out leaves the member empty, so a repeated call does nothing.
    if (auto listener = std::move(m_listener))
        listener->Detach();
}

} // namespace Corvane::Views
