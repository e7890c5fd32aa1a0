#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <memory>

class QTcpServer;

namespace Corvane::Tests {

// A loopback TCP server on a free port that plays a script to each client: what icecast will
// not do (odd status lines, redirects, broken headers, a stream that stalls, ends or resets).
// It runs on a thread of its own, so a client may block the test's thread while it plays.
class ScriptedStreamServer {
public:
    struct Step {
        enum class Kind {
            AwaitRequest, // read the request up to its empty line before going on
            Send,
            Pause, // wait `milliseconds` (lets a client see two separate reads)
            Repeat, // send `bytes` again and again, as fast as the client takes them
            Close,
            Reset, // end the connection with a TCP reset
            Hold, // send nothing more and keep the connection open
            Metered, // like Repeat, but never past the byte allowance the test grants (allowMetered)
        };
        Kind kind = Kind::Send;
        QByteArray bytes;
        int milliseconds = 0;
    };
    using Script = QList<Step>;

    static Step awaitRequest() { return {Step::Kind::AwaitRequest, {}, 0}; }
    static Step send(const QByteArray& bytes) { return {Step::Kind::Send, bytes, 0}; }
    static Step pause(int milliseconds) { return {Step::Kind::Pause, {}, milliseconds}; }
    static Step repeat(const QByteArray& bytes) { return {Step::Kind::Repeat, bytes, 0}; }
    static Step close() { return {Step::Kind::Close, {}, 0}; }
    static Step reset() { return {Step::Kind::Reset, {}, 0}; }
    static Step hold() { return {Step::Kind::Hold, {}, 0}; }
    static Step metered(const QByteArray& bytes) { return {Step::Kind::Metered, bytes, 0}; }

    ScriptedStreamServer();
    ~ScriptedStreamServer();
    ScriptedStreamServer(const ScriptedStreamServer&) = delete;
    ScriptedStreamServer& operator=(const ScriptedStreamServer&) = delete;

    bool start(QString* error = nullptr);
    quint16 port() const { return m_port; }
    QString url(const QString& pathAndQuery = QStringLiteral("/stream")) const;

    // Connection n plays script n; connections past the last script play the last one.
    void setScripts(const QList<Script>& scripts);
    void setScript(const Script& script) { setScripts({script}); }

    // The requests received so far, one per connection that sent one, in arrival order.
    QList<QByteArray> requests() const;
    int connectionCount() const;
    // Blocks until n connections were accepted or the time is up.
    bool waitForConnections(int n, int timeoutMs) const;

    // How many bytes a Metered step may send in all on each connection, counted from the
    // step's start; 0 until set. A source that does not pace, held only where the test
    // has to act before the stream goes on.
    void allowMetered(qint64 bytes);
    qint64 meteredAllowance() const;

    // An ICY answer header with the given status line and fields, ended by the empty line.
    static QByteArray header(const QByteArray& statusLine, const QList<QByteArray>& fields);
    // One block of audio, its length byte and the metadata padded with NUL to 16-byte units.
    static QByteArray block(const QByteArray& audio, const QByteArray& metadata = {});
    static QByteArray titleMetadata(const QByteArray& title);

private:
    class Worker;
    friend class Worker;

    Script scriptFor(int connection) const;
    // The new connection's index.
    int recordConnection();
    void recordRequest(const QByteArray& request);

    QThread m_thread;
    std::unique_ptr<Worker> m_worker;
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    mutable QWaitCondition m_connected;
    QList<Script> m_scripts;
    QList<QByteArray> m_requests;
    int m_connections = 0;
    qint64 m_meteredAllowance = 0;
};

} // namespace Corvane::Tests

// Declared with the types: a test that used a step or a script as test data before declaring
// them would otherwise specialise the metatype after its first use.
Q_DECLARE_METATYPE(Corvane::Tests::ScriptedStreamServer::Step)
Q_DECLARE_METATYPE(Corvane::Tests::ScriptedStreamServer::Script)
