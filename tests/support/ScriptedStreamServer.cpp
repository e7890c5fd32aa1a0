/*
 * Accepts loopback TCP connections on a worker thread and plays each a list of steps: bytes to
 * send, waits, endless data, or a way to end. The worker numbers a new connection, looks up the
 * script for that number and gives socket and script to a session, which then walks the steps by
 * itself, driven by socket signals and timers. The scripts, requests and counters are shared with
 * the test's thread under one mutex; other work reaches the worker as queued calls. A session
 * keeps its own copy of the script, so scripts must be set before the client connects.
 */
#include "tests/support/ScriptedStreamServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <algorithm>
#include <functional>

namespace Corvane::Tests {

namespace {

// Repeated bytes are topped up while less than this waits to be written.
constexpr qint64 RepeatLowWater = 256 * 1024;

// Plays one script on one accepted connection; lives on the server's thread.
class ScriptSession : public QObject {
public:
    ScriptSession(QTcpSocket* socket, ScriptedStreamServer::Script script,
                  std::function<void(const QByteArray&)> onRequest, std::function<qint64()> allowance)
        : m_socket(socket), m_script(std::move(script)), m_onRequest(std::move(onRequest)),
          m_allowance(std::move(allowance))
    {
        // The session owns the socket from here, so deleting the session ends the connection too.
        socket->setParent(this);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        QObject::connect(socket, &QTcpSocket::bytesWritten, this, [this] { onBytesWritten(); });
        // Deletion is deferred because the signal comes from the socket, a child that would
        // otherwise be destroyed while it is still emitting.
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this] { deleteLater(); });
        // Waits for the event loop, so no step runs before accept() has finished setting up the
        // session.
        QTimer::singleShot(0, this, [this] { next(); });
    }

    // The allowance of a Metered step grew.
    void pump() { onBytesWritten(); }

private:
    using Kind = ScriptedStreamServer::Step::Kind;

    // Runs steps until one has to wait. Only Send goes straight on; AwaitRequest is resumed by
    // onReadyRead() and Pause by its timer. The other kinds leave m_at in place, so steps behind
    // them are not reached. Running off the end leaves the connection open and silent, like Hold.
    void next()
    {
        while (m_at < m_script.size()) {
            const ScriptedStreamServer::Step& step = m_script.at(m_at);
            switch (step.kind) {
            case Kind::AwaitRequest:
                m_awaitingRequest = true;
                // The request may already lie in m_request, read during an earlier step; no new
                // readyRead would then come to end the wait.
                onReadyRead();
                return;
            case Kind::Send:
                m_socket->write(step.bytes);
                // Hands the bytes over now rather than on the next event loop pass, so they go out
                // ahead of a following Pause.
                m_socket->flush();
                ++m_at;
                continue;
            case Kind::Pause:
                ++m_at;
                QTimer::singleShot(step.milliseconds, this, [this] { next(); });
                return;
            case Kind::Repeat:
                m_repeat = step.bytes;
                onBytesWritten();
                return;
            case Kind::Close: m_socket->disconnectFromHost(); return;
            case Kind::Reset:
                m_resetPending = true;
                onBytesWritten();
                return;
            case Kind::Hold: return;
            case Kind::Metered:
                m_metered = step.bytes;
                onBytesWritten();
                return;
            }
        }
    }

    void onReadyRead()
    {
        // Collected even when no step awaits a request, since the empty line may arrive split over
        // several reads or early.
        m_request += m_socket->readAll();
        if (!m_awaitingRequest)
            return;
        const qsizetype end = m_request.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        m_awaitingRequest = false;
        // `end` is where the empty line's four bytes start: for "GET / HTTP/1.0\r\n\r\n" it is 14
        // and 18 bytes are passed on. Anything behind them stays for the next AwaitRequest.
        m_onRequest(m_request.left(end + 4));
        m_request.remove(0, end + 4);
        ++m_at;
        next();
    }

    // Tops up the socket for the current step. Besides the signal, next() calls it to start the
    // flow and pump() to resume it, because no bytesWritten comes once the socket has run dry.
    void onBytesWritten()
    {
        if (m_resetPending) {
            // A reset discards unsent data, so bytes of earlier Send steps must leave first.
            if (m_socket->bytesToWrite() > 0)
                return;
            m_resetPending = false;
            // Lingering with a zero time makes close() send a reset instead of an orderly end.
            const linger abortive{1, 0};
            ::setsockopt(int(m_socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
            m_socket->abort();
            deleteLater();
            return;
        }
        if (!m_metered.isEmpty()) {
            const qint64 allowed = m_allowance();
            while (m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesToWrite() < RepeatLowWater
                   && m_meteredSent < allowed) {
                // Continues inside the pattern where the last write stopped. With 10 bytes and an
                // allowance of 25 the writes are 10, 10 and 5; raised to 32, they go on at offset
                // 5 with 5 bytes, then 2 from the start.
                const qint64 at = m_meteredSent % m_metered.size();
                const qint64 length = std::min({m_metered.size() - at, allowed - m_meteredSent, RepeatLowWater});
                m_socket->write(m_metered.constData() + at, length);
                m_meteredSent += length;
            }
            return;
        }
        if (m_repeat.isEmpty())
            return;
        // Whole blocks are written, so the waiting bytes can pass the mark by less than one block.
        while (m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesToWrite() < RepeatLowWater)
            m_socket->write(m_repeat);
    }

    QTcpSocket* m_socket;
    ScriptedStreamServer::Script m_script;
    std::function<void(const QByteArray&)> m_onRequest;
    qsizetype m_at = 0;
    bool m_awaitingRequest = false;
    bool m_resetPending = false;
    QByteArray m_request;
    QByteArray m_repeat;
    std::function<qint64()> m_allowance;
    QByteArray m_metered;
    qint64 m_meteredSent = 0;
};

} // namespace

// Owns the listener and, as child objects, the sessions. Its methods are invoked on the server's
// thread, since Qt sockets and timers must be used on the thread they belong to.
class ScriptedStreamServer::Worker : public QObject {
public:
    explicit Worker(ScriptedStreamServer* owner) : m_owner(owner) {}

    quint16 listen()
    {
        // Created here and not in the constructor, which runs on the caller's thread, so that the
        // listener belongs to the server's thread.
        m_server = new QTcpServer(this);
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            return 0;
        QObject::connect(m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        return m_server->serverPort();
    }

    void pumpSessions()
    {
        for (QObject* child : children()) {
            // The listener is a child too, hence the cast.
            if (auto* session = dynamic_cast<ScriptSession*>(child))
                session->pump();
        }
    }

    void shutDown()
    {
        // The listener goes first so no connection can arrive while the sessions are deleted. They
        // are taken from a copied list, as each deletion changes children().
        delete m_server;
        m_server = nullptr;
        const auto sessions = findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly);
        qDeleteAll(sessions);
    }

private:
    void accept()
    {
        // One newConnection signal can stand for several waiting clients.
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            const Script script = m_owner->scriptFor(m_owner->recordConnection());
            ScriptedStreamServer* owner = m_owner;
            auto* session = new ScriptSession(
                socket, script, [owner](const QByteArray& request) { owner->recordRequest(request); },
                [owner] { return owner->meteredAllowance(); });
            session->setParent(this);
        }
    }

    ScriptedStreamServer* m_owner;
    QTcpServer* m_server = nullptr;
};

ScriptedStreamServer::ScriptedStreamServer() = default;

// Sockets must die on their own thread, so the worker clears them there. An object can only be
// moved away from the thread it lives on, so the worker also moves itself, and only then may the
// thread stop. The QCoreApplication must still exist here.
ScriptedStreamServer::~ScriptedStreamServer()
{
    if (m_worker) {
        Worker* worker = m_worker.get();
        QMetaObject::invokeMethod(
            worker, [worker] { worker->shutDown(); }, Qt::BlockingQueuedConnection);
        QMetaObject::invokeMethod(
            worker, [worker] { worker->moveToThread(QCoreApplication::instance()->thread()); },
            Qt::BlockingQueuedConnection);
    }
    m_thread.quit();
    m_thread.wait();
    m_worker.reset();
}

bool ScriptedStreamServer::start(QString* error)
{
    m_worker = std::make_unique<Worker>(this);
    m_worker->moveToThread(&m_thread);
    m_thread.start();
    Worker* worker = m_worker.get();
    quint16 port = 0;
    // Blocks until listen() has run, which makes the reference to the local `port` valid and the
    // port known on return.
    QMetaObject::invokeMethod(
        worker, [worker, &port] { port = worker->listen(); }, Qt::BlockingQueuedConnection);
    m_port = port;
    if (port == 0 && error)
        *error = QStringLiteral("the scripted server cannot listen on loopback");
    return port != 0;
}

QString ScriptedStreamServer::url(const QString& pathAndQuery) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(pathAndQuery);
}

void ScriptedStreamServer::setScripts(const QList<Script>& scripts)
{
    QMutexLocker lock(&m_mutex);
    m_scripts = scripts;
}

ScriptedStreamServer::Script ScriptedStreamServer::scriptFor(int connection) const
{
    QMutexLocker lock(&m_mutex);
    // Without scripts the client is accepted and then gets silence.
    if (m_scripts.isEmpty())
        return {};
    return m_scripts.at(qMin<qsizetype>(connection, m_scripts.size() - 1));
}

int ScriptedStreamServer::recordConnection()
{
    QMutexLocker lock(&m_mutex);
    // Waking before the increment is fine: a waiter needs the mutex to look again, and by then the
    // count has grown.
    m_connected.wakeAll();
    return m_connections++;
}

void ScriptedStreamServer::recordRequest(const QByteArray& request)
{
    QMutexLocker lock(&m_mutex);
    m_requests.append(request);
}

QList<QByteArray> ScriptedStreamServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

int ScriptedStreamServer::connectionCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_connections;
}

bool ScriptedStreamServer::waitForConnections(int n, int timeoutMs) const
{
    // One deadline covers all wake-ups, so connections that come in below n do not extend the
    // wait.
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_mutex);
    while (m_connections < n) {
        if (!m_connected.wait(&m_mutex, deadline))
            return m_connections >= n;
    }
    return true;
}

void ScriptedStreamServer::allowMetered(qint64 bytes)
{
    {
        QMutexLocker lock(&m_mutex);
        // A total, not an addition: going from 100 to 150 lets 50 more bytes out on a connection
        // that has used up its 100.
        m_meteredAllowance = bytes;
    }
    if (Worker* worker = m_worker.get())
        QMetaObject::invokeMethod(
            worker, [worker] { worker->pumpSessions(); }, Qt::QueuedConnection);
}

qint64 ScriptedStreamServer::meteredAllowance() const
{
    QMutexLocker lock(&m_mutex);
    return m_meteredAllowance;
}

QByteArray ScriptedStreamServer::header(const QByteArray& statusLine, const QList<QByteArray>& fields)
{
    QByteArray text = statusLine + "\r\n";
    for (const QByteArray& field : fields)
        text += field + "\r\n";
    return text + "\r\n";
}

QByteArray ScriptedStreamServer::block(const QByteArray& audio, const QByteArray& metadata)
{
    // Rounds up: 20 bytes give 2 units and 12 NULs, none give a lone zero length byte. The length
    // byte holds at most 255 units, 4080 bytes of metadata.
    const qsizetype units = (metadata.size() + 15) / 16;
    QByteArray padded = metadata;
    padded.append(units * 16 - metadata.size(), '\0');
    return audio + char(quint8(units)) + padded;
}

QByteArray ScriptedStreamServer::titleMetadata(const QByteArray& title)
{
    return "StreamTitle='" + title + "';StreamUrl='';";
}

} // namespace Corvane::Tests
