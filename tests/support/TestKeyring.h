#pragma once

#include "tests/support/SessionBus.h"

#include <QProcess>
#include <QString>

namespace Corvane::Tests {

// An unlocked keyring daemon serving only the Secret Service, on a private session bus; both are
// children of the test. start() must run before anything reaches the session bus.
class TestKeyring {
public:
    ~TestKeyring();
    // False when dbus-daemon or gnome-keyring-daemon is missing or does not start. runtimeDir
    // becomes the process's XDG_RUNTIME_DIR, readable by its owner only.
    bool start(const QString& runtimeDir);
    // Ends the keyring, then the bus; the destructor does it too.
    void stop();
    qint64 keyringProcessId() const { return m_keyring.processId(); }
    static bool toolsPresent();

private:
    SessionBus m_bus;
    QProcess m_keyring;
};

} // namespace Corvane::Tests
