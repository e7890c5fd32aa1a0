#pragma once

#include "common/ComponentStates.h"
#include "controller/stream/IStreamReports.h"
#include "controller/stream/StreamFailure.h"
#include "platform/async/AsyncGate.h"
#include "platform/net/TcpStream.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace Corvane::Controller::Stream {

// Opens the TCP connection to a radio stream: asks the server for the mirrors, tries them in
// order with an ICY request, follows one redirect, reports every failed mirror, and leaves the
// connection standing at the first audio byte after the answer header.
//
// Threading: Connect and Disconnect from any thread, one Connect at a time; socket work runs on
// the pool. A Disconnect while connecting cuts the running attempt short.
class ConnectorModule {
public:
    struct Timeouts {
        std::chrono::milliseconds connect{3000};
        std::chrono::milliseconds header{3000};
    };

    // The four texts of a connection; ParseIcyHeader fills the first three for one answer.
    struct ConnectionResult {
        // "200" for a usable stream, "30X" for a redirect, empty for anything else.
        QString status = QStringLiteral("");
        // The mirror URL as the server listed it (also after a redirect); a redirect's target.
        QString mirrorUrl = QStringLiteral("");
        // The whole answer header, status line to empty line, CR LF included.
        QString header = QStringLiteral("");
        // The stream's name from the mirror list.
        QString name = QStringLiteral("");
    };

    ConnectorModule(QString sessionId, QString corvaneServer, QString streamId,
                    std::shared_ptr<IStreamReports> streamRequests, Timeouts timeouts);
    ConnectorModule(QString sessionId, QString corvaneServer, QString streamId,
                    std::shared_ptr<IStreamReports> streamRequests);
    ~ConnectorModule();
    ConnectorModule(const ConnectorModule&) = delete;
    ConnectorModule& operator=(const ConnectorModule&) = delete;

    // The connection result, or nothing when no mirror could be connected.
    QCoro::Task<std::optional<ConnectionResult>> Connect();
    QCoro::Task<> Disconnect();

    Common::ConnectorState Status() const { return status; }
    void setStatus(Common::ConnectorState value) { status = value; }
    bool Terminated() const { return terminated; }
    void setTerminated(bool value) { terminated = value; }
    // The connection the stream is read from after Connect; null before.
    std::shared_ptr<Platform::TcpStream> StreamReader() const;
    // Bytes received on the current connection, the answer header included.
    qint64 Statistics() const;
    // Why the last mirror tried was not usable (None after a successful connect).
    StreamFailure LastFailure() const { return lastFailure; }

    // The seven-line ICY request for a mirror address.
    static QByteArray BuildIcyRequest(const QUrl& uri);
    // A usable answer gives {"200", "", header, ""}, a redirect {"30X", target, "", ""}, anything
    // else four empty texts; why tells the reason.
    static ConnectionResult ParseIcyHeader(const QByteArray& icyHeader, StreamFailure* why = nullptr);

private:
    struct Attempt {
        ConnectionResult answer;
        StreamFailure failure = StreamFailure::None;
    };

    QCoro::Task<Attempt> TestMirrorConnection(QString mirrorUrl);
    static Attempt RunAttempt(Platform::TcpStream& stream, const QString& mirrorUrl, Timeouts timeouts);
    static QByteArray GetIcyHeader(Platform::TcpStream& stream, const QUrl& uri, Timeouts timeouts);
    void ReportFailedMirror(const QString& mirrorUrl);
    QCoro::Task<> Destroy();
    void DisposeStreamingObjects();

    Platform::AsyncGate connectionSemaphoreSlimObject;
    const std::shared_ptr<IStreamReports> streamRequests;
    const QString sessionId;
    const QString corvaneServer;
    const QString streamId;
    const Timeouts timeouts;
    mutable std::mutex streamMutex;
    std::shared_ptr<Platform::TcpStream> streamSocket;
    std::atomic<bool> terminated{false};
    std::atomic<Common::ConnectorState> status{Common::ConnectorState::NONE};
    std::atomic<StreamFailure> lastFailure{StreamFailure::None};
};

} // namespace Corvane::Controller::Stream
