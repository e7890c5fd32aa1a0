/*
 * Runs dbus-daemon as a child process, reads the address it prints and puts it in the environment,
 * where later bus users find it.
 */
#include "tests/support/SessionBus.h"

#include <QDir>
#include <QStandardPaths>

namespace Corvane::Tests {

SessionBus::~SessionBus() { stop(); }

void SessionBus::stop()
{
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        // Asks politely first and kills after three seconds.
        if (!m_daemon.waitForFinished(3000))
            m_daemon.kill();
        m_daemon.waitForFinished(3000);
    }
}

bool SessionBus::start()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return false;
    // Without forking, the child stays the daemon itself, so stop() reaches it; its address
    // arrives on standard output.
    m_daemon.start(daemon,
                   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                    QStringLiteral("--print-address=1"), QStringLiteral("--address=unix:tmpdir=") + QDir::tempPath()});
    if (!m_daemon.waitForStarted(5000))
        return false;
    while (!m_daemon.canReadLine()) {
        if (!m_daemon.waitForReadyRead(5000))
            return false;
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    return !m_address.isEmpty();
}

} // namespace Corvane::Tests
