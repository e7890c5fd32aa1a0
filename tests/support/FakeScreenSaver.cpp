/*
 * Answers inhibit calls on a thread of its own, so a caller that blocks the test's thread for the
 * reply still gets one. The slots write the call log there while calls() reads it from the test,
 * so m_mutex guards it.
 */
#include "tests/support/FakeScreenSaver.h"

#include <QDBusConnection>

namespace Corvane::Tests {

FakeScreenSaver::FakeScreenSaver()
{
    m_thread.start();
    moveToThread(&m_thread);
}

FakeScreenSaver::~FakeScreenSaver()
{
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
    m_thread.quit();
    // Needed because destroying a QThread that still runs aborts the program.
    m_thread.wait();
}

bool FakeScreenSaver::publish(const QString& address)
{
    m_connectionName = QStringLiteral("fake-screensaver");
    QDBusConnection bus = QDBusConnection::connectToBus(address, m_connectionName);
    return bus.isConnected()
        && bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), this, QDBusConnection::ExportAllSlots)
        && bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
}

QStringList FakeScreenSaver::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

uint FakeScreenSaver::Inhibit(const QString& applicationName, const QString& reason)
{
    std::lock_guard lock(m_mutex);
    // Counts up from 41, so the first two calls get 41 and 42.
    const uint cookie = m_nextCookie++;
    m_calls << QStringLiteral("Inhibit %1 %2 -> %3").arg(applicationName, reason).arg(cookie);
    return cookie;
}

void FakeScreenSaver::UnInhibit(uint cookie)
{
    std::lock_guard lock(m_mutex);
    m_calls << QStringLiteral("UnInhibit %1").arg(cookie);
}

} // namespace Corvane::Tests

#include "moc_FakeScreenSaver.cpp"
