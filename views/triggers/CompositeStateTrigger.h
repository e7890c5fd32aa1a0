#pragma once

#include "platform/core/EventSubscription.h"
#include "views/triggers/CompositeStateTriggerAttached.h"
#include "views/triggers/StateTriggerCollection.h"
#include "views/triggers/TriggerValueBase.h"

#include <QList>
#include <QPointer>

#include <unordered_map>

namespace Corvane::Views {

// Active when a logical combination of its members is: all of them (And, the default),
// any (Or), exactly one (OnlyOne); an empty collection is inactive whatever the operator.
// Members are plain StateTriggers (watched through their isActive, the watch's token kept in
// the member's attached RegistrationToken) or triggers that tell their activity
// (ITriggerValue). Any other member is refused with one log line and gives no value.
// Members that leave the collection, by removal, replacement, clearing or destruction, are
// released and the composite evaluates again; so does every adoption and operator change.
// Composites nest. UI thread only.
class CompositeStateTrigger : public TriggerValueBase {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(Corvane::Views::CompositeStateTriggerAttached)
    Q_PROPERTY(Corvane::Views::StateTriggerCollection* stateTriggers READ StateTriggers WRITE SetStateTriggers NOTIFY stateTriggersChanged FINAL)
    Q_PROPERTY(LogicalOperator operator READ Operator WRITE SetOperator NOTIFY operatorChanged FINAL)

public:
    enum class LogicalOperator : qint32 { And = 0, Or = 1, OnlyOne = 2 };
    Q_ENUM(LogicalOperator)

    static inline const QString NotSupportedMessage =
        QStringLiteral("Only StateTrigger or triggers implementing ITriggerValue are supported in a Composite trigger");

    explicit CompositeStateTrigger(QObject* parent = nullptr);
    ~CompositeStateTrigger() override;

    StateTriggerCollection* StateTriggers() const { return m_stateTriggers; }
    // Releases the old collection's members and adopts the new one's; a null collection
    // counts as empty.
    void SetStateTriggers(StateTriggerCollection* collection);
    // Assigns a list of triggers: when one of them is neither accepted kind, nothing changes,
    // the refusal is logged and false returned.
    bool SetStateTriggerList(const QList<QObject*>& triggers);

    LogicalOperator Operator() const { return m_operator; }
    void SetOperator(LogicalOperator value);

    static qint64 GetRegistrationToken(QObject* member);
    static void SetRegistrationToken(QObject* member, qint64 token);
    static CompositeStateTriggerAttached* qmlAttachedProperties(QObject* object);

Q_SIGNALS:
    void stateTriggersChanged();
    void operatorChanged();

private:
    struct Membership {
        QMetaObject::Connection stateTriggerWatch;
        Platform::EventSubscription valueWatch;
    };

    void OnTriggerCollectionChanged(const QList<QObject*>& oldItems, const QList<QObject*>& newItems);
    void adopt(QObject* item);
    void release(QObject* item, bool alive);
    void EvaluateTriggers();
    QList<bool> GetValues() const;

    QPointer<StateTriggerCollection> m_stateTriggers;
    QList<QMetaObject::Connection> m_collectionWatch;
    std::unordered_map<QObject*, Membership> m_members;
    LogicalOperator m_operator = LogicalOperator::And;
    qint64 m_lastToken = 0;
};

} // namespace Corvane::Views
