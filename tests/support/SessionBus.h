#pragma once

#include <QProcess>
#include <QString>

namespace Corvane::Tests {

// A private D-Bus session bus (a dbus-daemon child process) for one test process.
// start() must run before the first use of QDBusConnection::sessionBus().
class SessionBus {
public:
    ~SessionBus();
    // Starts the daemon and points DBUS_SESSION_BUS_ADDRESS at it.
    bool start();
    // Ends the daemon; the destructor does it too.
    void stop();
    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

} // namespace Corvane::Tests
