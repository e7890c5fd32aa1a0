/*
 * Records an MPRIS player's property changes over a D-Bus connection of its own, and reads
 * properties and calls methods on it. Requests go out asynchronously while waitFor() runs the
 * event loop, so a player on the same thread can answer. Signals handled in that loop are appended
 * to changes, which changedTitle() reads by index.
 */
#include "tests/support/MprisListener.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDBusVariant>
#include <QTest>

namespace Corvane::Tests {

namespace {

const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// connectToBus() hands back the existing connection for a known name, so listeners sharing one
// would be cut off by each other's destructors.
QString nextConnectionName()
{
    static int count = 0;
    return QStringLiteral("mpris-listener-%1").arg(++count);
}

bool waitFor(const QDBusPendingCall& call)
{
    return QTest::qWaitFor([&] { return call.isFinished(); }, 5000);
}

} // namespace

MprisListener::MprisListener(const QString& address, QString service)
    : m_connectionName(nextConnectionName()), m_service(std::move(service)),
      m_bus(QDBusConnection::connectToBus(address, m_connectionName))
{
    m_bus.connect(QString(), QStringLiteral("/org/mpris/MediaPlayer2"), PropertiesInterface,
                  QStringLiteral("PropertiesChanged"), this, SLOT(onChanged(QString, QVariantMap, QStringList)));
    sync();
}

MprisListener::~MprisListener() { QDBusConnection::disconnectFromBus(m_connectionName); }

// The bus handles one connection's messages in order. Once GetId is answered, the subscription
// sent before it is in force, and signals that came ahead of the reply can be delivered.
void MprisListener::sync()
{
    const QDBusPendingCall call = m_bus.asyncCall(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    waitFor(call);
    QCoreApplication::processEvents();
}

QVariant MprisListener::property(const QString& interface, const QString& name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(m_service, QStringLiteral("/org/mpris/MediaPlayer2"),
                                                      PropertiesInterface, QStringLiteral("Get"));
    get << interface << name;
    const QDBusPendingCall call = m_bus.asyncCall(get);
    if (!waitFor(call))
        return {};
    const QDBusReply<QDBusVariant> reply = call.reply();
    return reply.isValid() ? reply.value().variant() : QVariant();
}

bool MprisListener::call(const QString& interface, const QString& method)
{
    const QDBusPendingCall call = m_bus.asyncCall(
        QDBusMessage::createMethodCall(m_service, QStringLiteral("/org/mpris/MediaPlayer2"), interface, method));
    return waitFor(call) && !call.isError();
}

QVariantMap MprisListener::asMap(const QVariant& value)
{
    // A nested map such as Metadata arrives as an undecoded QDBusArgument, which toMap() would
    // turn into an empty map.
    if (value.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(value.value<QDBusArgument>());
    return value.toMap();
}

QString MprisListener::changedTitle(qsizetype index) const
{
    // An index out of range gives an empty map and so an empty title.
    const QVariantMap change = changes.value(index);
    if (!change.contains(QStringLiteral("Metadata")))
        return QString();
    return asMap(change.value(QStringLiteral("Metadata"))).value(QStringLiteral("xesam:title")).toString();
}

void MprisListener::onChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
{
    if (interface == QLatin1String("org.mpris.MediaPlayer2.Player"))
        changes << changed;
}

} // namespace Corvane::Tests
