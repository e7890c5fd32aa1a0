/*
 * Finds a working mirror for a stream: Connect asks for the mirror list, tries the addresses in
 * turn, follows a redirect once, and returns the first answer with status 200 and a valid metaint.
 * The blocking socket work runs on the thread pool, while the current socket sits behind a mutex
 * so that another thread can fetch it or shut it down. Connect and Destroy share a semaphore and
 * do not overlap; Disconnect therefore shuts the socket down first when a connect is under way.
 * After success the socket stays open, with the audio that follows the header still to be read.
 */
#include "controller/stream/ConnectorModule.h"

#include "controller/stream/IcyAnswerHeader.h"
#include "controller/stream/IcyText.h"
#include "platform/async/ExceptionText.h"
#include "platform/async/FireAndForget.h"
#include "platform/async/RunOnPool.h"
#include "platform/core/DiagnosticLog.h"

namespace Corvane::Controller::Stream {

using Common::ConnectorState;
using Platform::TcpStream;

namespace {

quint16 portOf(const QUrl& uri)
{
    return quint16(uri.port(uri.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80));
}

StreamFailure failureOfHeaderRead(TcpStream::Error error)
{
    return error == TcpStream::Error::Cancelled ? StreamFailure::Terminated : StreamFailure::NoAnswerHeader;
}

} // namespace

ConnectorModule::ConnectorModule(QString sessionId, QString corvaneServer, QString streamId,
                                 std::shared_ptr<IStreamReports> streamRequests, Timeouts timeouts)
    : streamRequests(std::move(streamRequests)), sessionId(std::move(sessionId)),
      corvaneServer(std::move(corvaneServer)), streamId(std::move(streamId)), timeouts(timeouts)
{
}

ConnectorModule::ConnectorModule(QString sessionId, QString corvaneServer, QString streamId,
                                 std::shared_ptr<IStreamReports> streamRequests)
    : ConnectorModule(std::move(sessionId), std::move(corvaneServer), std::move(streamId), std::move(streamRequests),
                      Timeouts())
{
}

ConnectorModule::~ConnectorModule() { DisposeStreamingObjects(); }

std::shared_ptr<TcpStream> ConnectorModule::StreamReader() const
{
    std::lock_guard lock(streamMutex);
    return streamSocket;
}

qint64 ConnectorModule::Statistics() const
{
    // Counts the current socket alone, so the figure starts again with each attempt and is 0 once
    // the socket is dropped.
    const auto stream = StreamReader();
    return stream ? stream->bytesReceived() : 0;
}

QByteArray ConnectorModule::BuildIcyRequest(const QUrl& uri)
{
    QByteArray pathAndQuery = uri.path(QUrl::FullyEncoded).toUtf8();
    if (uri.hasQuery())
        pathAndQuery += '?' + uri.query(QUrl::FullyEncoded).toUtf8();
    // The slash is removed here and put back in the request line, so an empty path still gives
    // "GET /" and "/live?x=1" does not become "//live?x=1".
    if (pathAndQuery.startsWith('/'))
        pathAndQuery.remove(0, 1);
    QByteArray host = uri.host(QUrl::FullyEncoded).toUtf8();
    // An IPv6 host comes without brackets and needs them to keep its colons apart from the port:
    // "::1" with port 8000 is sent as "[::1]:8000".
    if (host.contains(':'))
        host = '[' + host + ']';
    return "GET /" + pathAndQuery + " HTTP/1.0\r\nHost: " + host + ':' + QByteArray::number(portOf(uri))
        + "\r\nUser-Agent: WinampMPEG/5.50\r\nIcy-MetaData: 1\r\nAccept: */*\r\nContent-Type: charset=UTF-8\r\n"
          "Connection: close\r\n\r\n";
}

// The status tells the outcome: "200", "30X" for a 301 or 302 with a target, or empty for a
// failure, whose reason goes to why if given.
ConnectorModule::ConnectionResult ConnectorModule::ParseIcyHeader(const QByteArray& icyHeader, StreamFailure* why)
{
    StreamFailure ignored;
    StreamFailure& failure = why ? *why : ignored;
    failure = StreamFailure::None;
    ConnectionResult answer;
    if (icyHeader.isEmpty()) {
        failure = StreamFailure::NoAnswerHeader;
        return answer;
    }
    const IcyAnswerHeader header(icyHeader);
    const int code = header.statusCode();
    if (code == 200) {
        const IcyAnswerHeader::Metaint metaint = header.metaint();
        // Metadata blocks are mixed into the audio at the metaint interval, so without a valid
        // value the two could not be told apart and a 200 answer is refused.
        if (metaint.state == IcyAnswerHeader::MetaintState::Valid) {
            answer.status = QStringLiteral("200");
            answer.header = IcyText::decode(icyHeader);
        } else {
            failure = metaint.state == IcyAnswerHeader::MetaintState::Absent ? StreamFailure::MetaintMissing
                                                                             : StreamFailure::MetaintInvalid;
        }
        return answer;
    }
    if (code == 301 || code == 302) {
        const QString target = header.location();
        if (target.isEmpty()) {
            failure = StreamFailure::RedirectWithoutLocation;
            return answer;
        }
        answer.status = QStringLiteral("30X");
        answer.mirrorUrl = target;
        return answer;
    }
    failure = StreamFailure::BadStatus;
    return answer;
}

QByteArray ConnectorModule::GetIcyHeader(TcpStream& stream, const QUrl& uri, Timeouts timeouts)
{
    if (!stream.writeAll(BuildIcyRequest(uri), timeouts.header))
        return {};
    // Read up to the empty line and no further: what follows is audio, and it stays in the
    // stream's buffer for the reader.
    return stream.readUntil("\r\n\r\n", IcyAnswerHeader::MaxBytes, timeouts.header);
}

ConnectorModule::Attempt ConnectorModule::RunAttempt(TcpStream& stream, const QString& mirrorUrl, Timeouts timeouts)
{
    Attempt attempt;
    const QUrl uri(mirrorUrl, QUrl::StrictMode);
    if (!uri.isValid() || uri.host().isEmpty()) {
        attempt.failure = StreamFailure::ConnectFailed;
        return attempt;
    }
    if (!stream.connectTo(uri.host(), portOf(uri), timeouts.connect)) {
        attempt.failure = stream.error() == TcpStream::Error::Cancelled ? StreamFailure::Terminated
                                                                        : StreamFailure::ConnectFailed;
        return attempt;
    }
    const QByteArray header = GetIcyHeader(stream, uri, timeouts);
    if (header.isEmpty()) {
        attempt.failure = failureOfHeaderRead(stream.error());
        return attempt;
    }
    attempt.answer = ParseIcyHeader(header, &attempt.failure);
    return attempt;
}

QCoro::Task<ConnectorModule::Attempt> ConnectorModule::TestMirrorConnection(QString mirrorUrl)
{
    DisposeStreamingObjects();
    auto stream = std::make_shared<TcpStream>();
    {
        std::lock_guard lock(streamMutex);
        streamSocket = stream;
    }
    // Checked after the socket is published: a disconnect before that point is caught here, and a
    // later one finds the socket through StreamReader. Checking first would leave a gap between
    // the two.
    if (terminated)
        stream->shutdown();
    const Timeouts limits = timeouts;
    // Captures copies and the shared socket but not the module, so the pool work touches none of
    // its fields.
    const auto attempt = [stream, mirrorUrl, limits] { return RunAttempt(*stream, mirrorUrl, limits); };
    co_return co_await Platform::runOnPool(attempt);
}

void ConnectorModule::ReportFailedMirror(const QString& mirrorUrl)
{
    // Copied fields let the report outlive the module, and Connect goes on to the next mirror
    // without waiting for it.
    auto reports = streamRequests;
    auto report = [reports, server = corvaneServer, session = sessionId, id = streamId, mirrorUrl]() -> QCoro::Task<> {
        co_await reports->ConnectionFailed(server, session, id, mirrorUrl, QStringLiteral(""));
    };
    Platform::fireAndForget(std::move(report), QStringLiteral("ConnectionFailed"));
}

QCoro::Task<std::optional<ConnectorModule::ConnectionResult>> ConnectorModule::Connect()
{
    auto guard = co_await connectionSemaphoreSlimObject.lock();
    try {
        status = ConnectorState::CONNECTING;
        // Remains the reason if the list is absent or empty.
        lastFailure = StreamFailure::NoMirrors;
        const std::shared_ptr<Types::Requests::StreamMirrors> mirrors = co_await streamRequests->GetStreamMirrors(
            sessionId, corvaneServer, streamId);
        if (mirrors && mirrors->mirrors) {
            for (const QString& mirror : *mirrors->mirrors) {
                if (terminated) {
                    lastFailure = StreamFailure::Terminated;
                    break;
                }
                Attempt first = co_await TestMirrorConnection(mirror);
                lastFailure = first.failure;
                if (first.answer.status == QLatin1String("200")) {
                    // The caller gets the listed mirror's address, also after a redirect, where
                    // the socket is in fact connected to the target.
                    first.answer.mirrorUrl = mirror;
                    first.answer.name = mirrors->name;
                    lastFailure = StreamFailure::None;
                    status = ConnectorState::CONNECTED;
                    co_return first.answer;
                }
                if (first.answer.status == QLatin1String("30X")) {
                    // One redirect is followed; a second 30X counts as no success. A redirected
                    // mirror that fails is skipped without a report.
                    Attempt second = co_await TestMirrorConnection(first.answer.mirrorUrl);
                    lastFailure = second.failure;
                    if (second.answer.status == QLatin1String("200")) {
                        second.answer.mirrorUrl = mirror;
                        second.answer.name = mirrors->name;
                        lastFailure = StreamFailure::None;
                        status = ConnectorState::CONNECTED;
                        co_return second.answer;
                    }
                    continue;
                }
                // An attempt cut short by a disconnect is no failure of the mirror.
                if (!terminated)
                    ReportFailedMirror(mirror);
            }
        }
    } catch (...) {
        // Exceptions, including those from fetching the mirror list, end as nullopt with
        // StreamFailed instead of reaching the caller.
        Platform::diagnosticLog(QStringLiteral("Stream connect failed"),
                                QStringLiteral("stream ") + streamId + QStringLiteral(": ")
                                    + Platform::exceptionText(std::current_exception()));
        lastFailure = StreamFailure::StreamFailed;
    }
    status = ConnectorState::NOTCONNECTED;
    co_return std::nullopt;
}

QCoro::Task<> ConnectorModule::Disconnect()
{
    // Connect holds the semaphore for its whole run, so Destroy alone would wait through the
    // remaining timeouts and mirrors; the flag stops the loop and the shutdown wakes the blocked
    // attempt.
    if (status == ConnectorState::CONNECTING) {
        terminated = true;
        if (const auto stream = StreamReader())
            stream->shutdown();
    }
    co_await Destroy();
}

QCoro::Task<> ConnectorModule::Destroy()
{
    auto guard = co_await connectionSemaphoreSlimObject.lock();
    status = ConnectorState::DISCONNECTING;
    DisposeStreamingObjects();
    status = ConnectorState::DISCONNECTED;
}

void ConnectorModule::DisposeStreamingObjects()
{
    std::shared_ptr<TcpStream> stream;
    {
        std::lock_guard lock(streamMutex);
        // Taken out under the lock and shut down outside it, so StreamReader is not held up. A
        // repeated call finds null and does nothing, which lets the destructor run after Destroy.
        stream.swap(streamSocket);
    }
    // A reader blocked on the stream holds its own reference; shutting down wakes it.
    if (stream)
        stream->shutdown();
}

} // namespace Corvane::Controller::Stream
