/*
 * Runs a repeating timer whose ticks each send one GET request for the session. Starting ends the
 * earlier run, then gives the timer a new cancellation token and its own copies of id and server.
 * A tick whose token is still live hands over a coroutine that builds the address, sends it and
 * logs a failure instead of throwing.
 */
#include "viewmodel/modules/session/SessionPinger.h"

#include "api/requests/Connector.h"
#include "common/RequestKinds.h"
#include "common/device/TimeUtils.h"
#include "common/settings/LocalSettings.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/FireAndForget.h"
#include "platform/core/Clock.h"
#include "platform/core/DiagnosticLog.h"

#include <QUrl>

namespace Corvane::ViewModel::Modules::Session {

using Api::Requests::Connector;

SessionPinger::SessionPinger(std::chrono::milliseconds period) : period(period) {}

SessionPinger::~SessionPinger() { StopPinger(); }

void SessionPinger::StartPinger(const QString& newSessionId, const QString& newCorvaneServer)
{
    // Cancels the old run's token first. A source stays stopped once stopped, so the new run needs
    // the fresh one made below.
    StopPinger();
    sessionId = newSessionId;
    corvaneServer = newCorvaneServer;
    cancellation = Platform::CancellationSource();
    const Platform::CancellationToken token = cancellation.get_token();
    periodicTimer.start(
        period,
        [token, id = sessionId, server = corvaneServer] {
            if (!token.stop_requested())
                PingCurrentSession(id, server);
        },
        token);
    Platform::diagnosticLog(QStringLiteral("SessionPinger : started"), corvaneServer);
}

void SessionPinger::StopPinger()
{
    // Cancelled before the timer stops, so a tick firing in between sends nothing. A ping already
    // sent is not recalled.
    cancellation.request_stop();
    periodicTimer.stop();
}

bool SessionPinger::IsRunning() const { return periodicTimer.isActive(); }

QString SessionPinger::PingTime(const QDateTime& utc)
{
    // Colons and spaces are escaped: 13:05:09.120Z becomes 13%3A05%3A09.120Z.
    return QString::fromLatin1(QUrl::toPercentEncoding(Common::TimeUtils::zuluTime(utc)));
}

QString SessionPinger::PingAddress(const QString& sessionId, const QString& corvaneServer, const QDateTime& utc)
{
    return QStringLiteral("https://") + corvaneServer + u'/' + Common::LocalSettings::CorvaneAPIVersion() + u'/'
        + sessionId + QStringLiteral("/session/ping?time=") + PingTime(utc);
}

void SessionPinger::PingCurrentSession(const QString& sessionId, const QString& corvaneServer)
{
    auto ping = [sessionId, corvaneServer]() -> QCoro::Task<> {
        try {
            const QString url = PingAddress(sessionId, corvaneServer, Platform::Clock::current().utcNow());
            co_await Connector::SendRequest(Common::HttpRequestSpace::REGULAR, Common::HttpRequestType::GET, url,
                                            corvaneServer, QString());
        } catch (...) {
            QString why = Platform::exceptionText(std::current_exception());
            // An error text may quote the URL, whose path holds the session id, so the id is cut
            // out before logging.
            if (!sessionId.isEmpty())
                why.replace(sessionId, QStringLiteral(""));
            Platform::diagnosticLog(QStringLiteral("SessionPinger : ping failed"), why);
        }
    };
    // Moves in the closure, not its task: a coroutine lambda reads its captures through the
    // closure, which must outlive each suspension.
    Platform::fireAndForget(std::move(ping), QStringLiteral("SessionPinger : ping"));
}

} // namespace Corvane::ViewModel::Modules::Session
