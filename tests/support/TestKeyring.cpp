#include "tests/support/TestKeyring.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <csignal>

namespace Corvane::Tests {

namespace {
QString keyringDaemon() { return QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")); }
} // namespace

bool TestKeyring::toolsPresent()
{
    return !keyringDaemon().isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty();
}

TestKeyring::~TestKeyring() { stop(); }

void TestKeyring::stop()
{
    // The Secret Service client ends its process with SIGTERM when its bus goes away, as it does
    // at the end of a desktop session; here the bus ends first.
    std::signal(SIGTERM, SIG_IGN);
    if (m_keyring.state() != QProcess::NotRunning) {
        m_keyring.kill();
        m_keyring.waitForFinished();
    }
    m_bus.stop();
}

bool TestKeyring::start(const QString& runtimeDir)
{
    if (!toolsPresent() || !QDir().mkpath(runtimeDir))
        return false;
    QFile::setPermissions(runtimeDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir));
    if (!m_bus.start())
        return false;
    m_keyring.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    m_keyring.start(keyringDaemon(), {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                      QStringLiteral("--components=secrets")});
    if (!m_keyring.waitForStarted())
        return false;
    m_keyring.write("keyring-of-the-test");
    m_keyring.closeWriteChannel();
    return true;
}

} // namespace Corvane::Tests
