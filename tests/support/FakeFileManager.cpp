#include "tests/support/FakeFileManager.h"

#include <QDBusConnection>

namespace Corvane::Tests {

bool FakeFileManager::registerOnBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), this, QDBusConnection::ExportAllSlots)
        && bus.registerService(QStringLiteral("org.freedesktop.FileManager1"));
}

void FakeFileManager::ShowFolders(const QStringList& uris, const QString&) { shown << uris; }

} // namespace Corvane::Tests
