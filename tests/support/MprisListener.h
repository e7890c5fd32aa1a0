#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace Corvane::Tests {

// A client of an MPRIS player on its own bus connection, as another process would be: it
// collects the player interface's PropertiesChanged signals and reads properties without
// blocking the thread's event loop (the player may live on the same thread).
class MprisListener : public QObject {
    Q_OBJECT

public:
    // address: the bus; service: the player's bus name (for property reads).
    MprisListener(const QString& address, QString service);
    ~MprisListener() override;

    // The changed-properties maps, in arrival order.
    QList<QVariantMap> changes;

    // A map inside a signal's map arrives as a bus argument; this reads it.
    static QVariantMap asMap(const QVariant& value);
    // xesam:title of the Metadata of the change at index, null when that change has none.
    QString changedTitle(qsizetype index) const;

    // A round trip through the bus: signals sent before it have arrived afterwards.
    void sync();
    // The property's value, or an invalid variant when the call failed or took over 5 s.
    QVariant property(const QString& interface, const QString& name);
    // Calls a method without arguments; true when the player answered without an error
    // within 5 s.
    bool call(const QString& interface, const QString& method);

private Q_SLOTS:
    void onChanged(const QString& interface, const QVariantMap& changed, const QStringList& invalidated);

private:
    QString m_connectionName;
    QString m_service;
    QDBusConnection m_bus;
};

} // namespace Corvane::Tests
