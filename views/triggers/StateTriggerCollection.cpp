/*
 * Keeps an ordered list of trigger objects and announces its changes. Markup's list property and
 * calls from code run through the same methods, which keep the list, the watch on destruction and
 * the signals in step. The list does not own its members: removing one only stops watching it.
 */
#include "views/triggers/StateTriggerCollection.h"

namespace Corvane::Views {

StateTriggerCollection::StateTriggerCollection(QObject* parent)
    : QObject(parent)
{
}

QQmlListProperty<QObject> StateTriggerCollection::triggers()
{
    // The callbacks capture nothing and find the collection through the list's object, which is
    // set to this here.
    return QQmlListProperty<QObject>(
        this, nullptr, [](QQmlListProperty<QObject>* list, QObject* item) { static_cast<StateTriggerCollection*>(list->object)->Append(item); },
        [](QQmlListProperty<QObject>* list) { return static_cast<StateTriggerCollection*>(list->object)->Size(); },
        [](QQmlListProperty<QObject>* list, qsizetype index) { return static_cast<StateTriggerCollection*>(list->object)->At(index); },
        [](QQmlListProperty<QObject>* list) { static_cast<StateTriggerCollection*>(list->object)->Clear(); },
        [](QQmlListProperty<QObject>* list, qsizetype index, QObject* item) {
            static_cast<StateTriggerCollection*>(list->object)->Replace(index, item);
        },
        [](QQmlListProperty<QObject>* list) {
            auto* self = static_cast<StateTriggerCollection*>(list->object);
            if (self->Size() > 0)
                self->RemoveAt(self->Size() - 1);
        });
}

QList<QObject*> StateTriggerCollection::Items() const
{
    return m_items;
}

void StateTriggerCollection::Append(QObject* item)
{
    if (!item)
        return;
    m_items.append(item);
    watch(item);
    Q_EMIT itemInserted(m_items.size() - 1);
}

void StateTriggerCollection::RemoveAt(qsizetype index)
{
    if (index < 0 || index >= m_items.size())
        return;
    // The item leaves the list before the signal, so handlers already see the list without it.
    QObject* item = m_items.takeAt(index);
    unwatch(item);
    Q_EMIT itemRemoved(item);
}

void StateTriggerCollection::Replace(qsizetype index, QObject* item)
{
    if (index < 0 || index >= m_items.size() || !item)
        return;
    // Listeners see a removal and then an insertion at the same index. Replacing index 1 of a, b,
    // c with x gives a, c and then a, x, c.
    RemoveAt(index);
    m_items.insert(index, item);
    watch(item);
    Q_EMIT itemInserted(index);
}

void StateTriggerCollection::Clear()
{
    // Going from the end announces each member singly without shifting the others.
    while (!m_items.isEmpty())
        RemoveAt(m_items.size() - 1);
}

void StateTriggerCollection::watch(QObject* item)
{
    connect(item, &QObject::destroyed, this, [this](QObject* gone) {
        // The pointer serves only as a key for the search.
        const qsizetype index = m_items.indexOf(gone);
        if (index < 0)
            return;
        m_items.removeAt(index);
        Q_EMIT itemDestroyed(gone);
    });
}

void StateTriggerCollection::unwatch(QObject* item)
{
    // The lambda has no name to disconnect by, so signal and receiver identify it.
    disconnect(item, &QObject::destroyed, this, nullptr);
}

} // namespace Corvane::Views
