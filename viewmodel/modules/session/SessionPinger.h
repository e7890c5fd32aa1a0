#pragma once

#include "platform/async/Cancellation.h"
#include "platform/async/PoolTimer.h"

#include <QDateTime>
#include <QString>

#include <chrono>

namespace Corvane::ViewModel::Modules::Session {

// Keeps the server session alive while it stands: one ping every PING_PERIOD, the first one
// period after the start. The session module starts it after each successful session start and
// stops it at the beginning of each start; a start replaces the running timer, so two starts
// never leave two timers.
//
// Threading: StartPinger and StopPinger on the UI thread. Ticks run on the thread pool with
// copies of the session id and server taken at the start, so a later start never races a tick;
// each ping goes out as a regular request through the connector, and nobody waits for it. The
// session id is the XMPP password and stands in the ping's path: no log line holds it.
class SessionPinger {
public:
    static constexpr std::chrono::milliseconds PING_PERIOD = std::chrono::seconds(300);

    // period: PING_PERIOD in the app; tests pass a short one.
    explicit SessionPinger(std::chrono::milliseconds period = PING_PERIOD);
    SessionPinger(const SessionPinger&) = delete;
    SessionPinger& operator=(const SessionPinger&) = delete;
    ~SessionPinger();

    void StartPinger(const QString& sessionId, const QString& corvaneServer);
    // Stops the ticks; the stored id and server stay.
    void StopPinger();
    bool IsRunning() const;

    // Empty, and null, until the first start.
    const QString& SessionId() const { return sessionId; }
    const QString& CorvaneServer() const { return corvaneServer; }

    // The value after "time=": the UTC time as "yyyy-MM-dd HH:mm:ss.fff" + "Z" (24-hour clock,
    // as every time sent to the server), escaped as an RFC 3986 data string.
    static QString PingTime(const QDateTime& utc);
    // The ping's address without the connector's cache buster.
    static QString PingAddress(const QString& sessionId, const QString& corvaneServer, const QDateTime& utc);

private:
    static void PingCurrentSession(const QString& sessionId, const QString& corvaneServer);

    const std::chrono::milliseconds period;
    QString sessionId = QStringLiteral("");
    QString corvaneServer;
    Platform::PoolTimer periodicTimer;
    Platform::CancellationSource cancellation;
};

} // namespace Corvane::ViewModel::Modules::Session
