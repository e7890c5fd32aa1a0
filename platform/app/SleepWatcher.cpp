/*
 * Subscribes to one D-Bus signal on construction and splits its bool into two Qt signals. If the
 * subscription fails, that is logged and the object stays silent.
 */
#include "platform/app/SleepWatcher.h"

#include "platform/core/DiagnosticLog.h"

#include <QDBusConnection>

namespace Corvane::Platform {

namespace {

const QString kLoginService = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kLoginManager = QStringLiteral("org.freedesktop.login1.Manager");

} // namespace

SleepWatcher::SleepWatcher(const QString& busAddress, QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!busAddress.isEmpty()) {
        // Qt keeps connections by name and returns the existing one for a name in use, so the
        // object's address keeps watchers that live at the same time apart.
        m_connectionName = QStringLiteral("corvane-sleep-watcher-%1").arg(reinterpret_cast<quintptr>(this));
        bus = QDBusConnection::connectToBus(busAddress, m_connectionName);
    }
    m_watching = bus.isConnected()
        && bus.connect(kLoginService, kLoginPath, kLoginManager, QStringLiteral("PrepareForSleep"), this,
                       SLOT(onPrepareForSleep(bool)));
    if (!m_watching)
        diagnosticLog(QStringLiteral("The login manager cannot be reached: suspend and resume go unnoticed"),
                      bus.lastError().message());
}

SleepWatcher::~SleepWatcher()
{
    // The name is set only for a private connection; the shared system bus stays open for its
    // other users.
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
}

void SleepWatcher::onPrepareForSleep(bool start)
{
    if (start)
        Q_EMIT goingToSleep();
    else
        Q_EMIT wokeUp();
}

} // namespace Corvane::Platform
