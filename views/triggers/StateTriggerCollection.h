#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QtQml/qqmlregistration.h>

namespace Corvane::Views {

// The members of a composite trigger, in order. Markup lists them as children; code
// inserts, removes and replaces them. Every change is announced: an insertion by its
// index, a removal with the object that left. A member that is destroyed leaves the
// collection as if removed.
class StateTriggerCollection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlListProperty<QObject> triggers READ triggers FINAL)
    Q_CLASSINFO("DefaultProperty", "triggers")

public:
    explicit StateTriggerCollection(QObject* parent = nullptr);

    QQmlListProperty<QObject> triggers();

    qsizetype Size() const { return m_items.size(); }
    QObject* At(qsizetype index) const { return m_items.value(index); }
    QList<QObject*> Items() const;

    void Append(QObject* item);
    void RemoveAt(qsizetype index);
    void Replace(qsizetype index, QObject* item);
    void Clear();

Q_SIGNALS:
    void itemInserted(qsizetype index);
    void itemRemoved(QObject* item);
    // The object is being destroyed: only its address is still usable.
    void itemDestroyed(QObject* item);

private:
    void watch(QObject* item);
    void unwatch(QObject* item);

    QList<QObject*> m_items;
};

} // namespace Corvane::Views
