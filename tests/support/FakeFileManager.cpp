/*
 * Puts the object on a named bus connection and collects the URIs of ShowFolders calls in one flat
 * list, without marking where one call ends.
 */
#include "tests/support/FakeFileManager.h"

#include <QDBusConnection>

namespace Corvane::Tests {

namespace {
const QString ConnectionName = QStringLiteral("fake-file-manager");
const QString ObjectPath = QStringLiteral("/org/freedesktop/FileManager1");
const QString ServiceName = QStringLiteral("org.freedesktop.FileManager1");
} // namespace

bool FakeFileManager::publish(const QString& address)
{
    QDBusConnection bus = QDBusConnection::connectToBus(address, ConnectionName);
    // The object is registered before the name, so a caller that finds the name finds the object
    // too.
    return bus.isConnected() && bus.registerObject(ObjectPath, this, QDBusConnection::ExportAllSlots)
        && bus.registerService(ServiceName);
}

void FakeFileManager::withdraw()
{
    QDBusConnection bus(ConnectionName);
    bus.unregisterService(ServiceName);
    bus.unregisterObject(ObjectPath);
}

void FakeFileManager::ShowFolders(const QStringList& uris, const QString&) { shown << uris; }

} // namespace Corvane::Tests
