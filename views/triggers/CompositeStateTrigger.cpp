/*
 * Combines the activity of several triggers into one state. A collection reports its changes
 * through the connections in m_collectionWatch; adopt and release keep m_members in step with
 * them, and each membership holds the watch that calls EvaluateTriggers when its member changes.
 * EvaluateTriggers reads the activity of the members afresh, so no running count has to be kept
 * right. SetStateTriggers swaps the collection, and its connections have to be cut before
 * m_stateTriggers points to the next one.
 */
#include "views/triggers/CompositeStateTrigger.h"

#include "platform/core/DiagnosticLog.h"
#include "views/triggers/StateTrigger.h"
#include "views/triggers/StateTriggerCollection.h"

#include <QQmlEngine>

namespace Corvane::Views {

CompositeStateTrigger::CompositeStateTrigger(QObject* parent)
    : TriggerValueBase(parent)
{
    // Starts with an empty collection of its own, so there is one to add members to before any is
    // assigned.
    SetStateTriggers(new StateTriggerCollection(this));
}

CompositeStateTrigger::~CompositeStateTrigger()
{
    // Cuts the watches while m_members still exists, since their handlers use it. The valueWatch
    // subscriptions are left to their own destructors.
    for (const auto& connection : std::as_const(m_collectionWatch))
        disconnect(connection);
    for (auto& [item, membership] : m_members)
        disconnect(membership.stateTriggerWatch);
}

CompositeStateTriggerAttached* CompositeStateTrigger::qmlAttachedProperties(QObject* object)
{
    return new CompositeStateTriggerAttached(object);
}

qint64 CompositeStateTrigger::GetRegistrationToken(QObject* member)
{
    // The false argument keeps a mere read from creating the attached object; a member without one
    // reads as 0.
    auto* attached = qobject_cast<CompositeStateTriggerAttached*>(qmlAttachedPropertiesObject<CompositeStateTrigger>(member, false));
    return attached ? attached->RegistrationToken() : 0;
}

void CompositeStateTrigger::SetRegistrationToken(QObject* member, qint64 token)
{
    // The true argument creates the attached object on the first write.
    if (auto* attached = qobject_cast<CompositeStateTriggerAttached*>(qmlAttachedPropertiesObject<CompositeStateTrigger>(member, true)))
        attached->SetRegistrationToken(token);
}

void CompositeStateTrigger::SetStateTriggers(StateTriggerCollection* collection)
{
    QList<QObject*> oldItems;
    if (m_stateTriggers) {
        for (const auto& connection : std::as_const(m_collectionWatch))
            disconnect(connection);
        m_collectionWatch.clear();
        // Copied before the pointer changes, because the old members can no longer be reached
        // through m_stateTriggers afterwards.
        oldItems = m_stateTriggers->Items();
    }
    m_stateTriggers = collection;
    QList<QObject*> newItems;
    if (collection) {
        // The signal carries only an index, so the item is fetched from m_stateTriggers, which is
        // the sender for as long as this connection lives.
        m_collectionWatch << connect(collection, &StateTriggerCollection::itemInserted, this,
                                     [this](qsizetype index) { OnTriggerCollectionChanged({}, {m_stateTriggers->At(index)}); });
        m_collectionWatch << connect(collection, &StateTriggerCollection::itemRemoved, this, [this](QObject* item) {
            release(item, true);
            EvaluateTriggers();
        });
        // Passes false because the item is already being destroyed and must not be used as a
        // trigger; its address serves only as the key into m_members.
        m_collectionWatch << connect(collection, &StateTriggerCollection::itemDestroyed, this, [this](QObject* item) {
            release(item, false);
            EvaluateTriggers();
        });
        newItems = collection->Items();
    }
    OnTriggerCollectionChanged(oldItems, newItems);
    Q_EMIT stateTriggersChanged();
}

bool CompositeStateTrigger::SetStateTriggerList(const QList<QObject*>& triggers)
{
    // The whole list is checked before anything is created, so a refusal has nothing to undo. A
    // null entry fails both casts and is refused too.
    for (QObject* item : triggers) {
        if (!qobject_cast<StateTrigger*>(item) && !dynamic_cast<ITriggerValue*>(item)) {
            Platform::diagnosticLog(NotSupportedMessage);
            return false;
        }
    }
    auto* collection = new StateTriggerCollection(this);
    // Filled before it is assigned, so the members are adopted once, together.
    for (QObject* item : triggers)
        collection->Append(item);
    StateTriggerCollection* old = m_stateTriggers;
    SetStateTriggers(collection);
    // Only a collection that this composite owns is deleted; one that belongs to another parent is
    // left to it.
    if (old && old->parent() == this)
        old->deleteLater();
    return true;
}

void CompositeStateTrigger::SetOperator(LogicalOperator value)
{
    // There is no check for an unchanged operator: setting the same one evaluates and signals
    // again.
    m_operator = value;
    EvaluateTriggers();
    Q_EMIT operatorChanged();
}

void CompositeStateTrigger::OnTriggerCollectionChanged(const QList<QObject*>& oldItems, const QList<QObject*>& newItems)
{
    for (QObject* item : newItems)
        adopt(item);
    for (QObject* item : oldItems)
        release(item, true);
    EvaluateTriggers();
}

void CompositeStateTrigger::adopt(QObject* item)
{
    // An item that is already a member is not watched a second time, so one change does not
    // evaluate twice.
    if (!item || m_members.count(item) > 0)
        return;
    if (auto* stateTrigger = qobject_cast<StateTrigger*>(item)) {
        Membership membership;
        membership.stateTriggerWatch = connect(stateTrigger, &StateTrigger::isActiveChanged, this, &CompositeStateTrigger::EvaluateTriggers);
        m_members.emplace(item, std::move(membership));
        // Incremented before use, so the first token is 1 and a watched member never carries 0,
        // the mark for no watch.
        SetRegistrationToken(item, ++m_lastToken);
        return;
    }
    if (auto* value = dynamic_cast<ITriggerValue*>(item)) {
        Membership membership;
        // The sender is ignored because the evaluation asks all members again.
        membership.valueWatch = value->IsActiveChanged().subscribe([this](QObject*) { EvaluateTriggers(); });
        m_members.emplace(item, std::move(membership));
        return;
    }
    // The item stays in the collection but not in m_members, which is how GetValues knows to leave
    // it out.
    Platform::diagnosticLog(NotSupportedMessage, QString::fromUtf8(item->metaObject()->className()));
}

void CompositeStateTrigger::release(QObject* item, bool alive)
{
    auto found = m_members.find(item);
    if (found == m_members.end())
        return;
    // For an ITriggerValue member this connection was never made and the call does nothing; its
    // subscription goes with the erase below.
    disconnect(found->second.stateTriggerWatch);
    // A member that is being destroyed is no longer a trigger: only our side is dropped.
    if (alive && qobject_cast<StateTrigger*>(item) && GetRegistrationToken(item) > 0)
        SetRegistrationToken(item, 0);
    m_members.erase(found);
}

QList<bool> CompositeStateTrigger::GetValues() const
{
    QList<bool> values;
    if (!m_stateTriggers)
        return values;
    for (QObject* item : m_stateTriggers->Items()) {
        if (m_members.count(item) == 0)
            continue;
        if (auto* value = dynamic_cast<ITriggerValue*>(item))
            values << value->IsActive();
        else if (auto* stateTrigger = qobject_cast<StateTrigger*>(item))
            values << stateTrigger->IsActive();
    }
    return values;
}

void CompositeStateTrigger::EvaluateTriggers()
{
    // The empty case needs its own exit: an empty list contains no false, so And would otherwise
    // report active.
    if (!m_stateTriggers || m_stateTriggers->Size() == 0) {
        SetIsActive(false);
        return;
    }
    const QList<bool> values = GetValues();
    // For the values true, false, true, Or gives active, And gives inactive, and OnlyOne gives
    // inactive because it counts two.
    switch (m_operator) {
    case LogicalOperator::Or:
        SetIsActive(values.contains(true));
        break;
    case LogicalOperator::And:
        SetIsActive(!values.contains(false));
        break;
    case LogicalOperator::OnlyOne:
        SetIsActive(values.count(true) == 1);
        break;
    }
}

} // namespace Corvane::Views
