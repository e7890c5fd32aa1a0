/*
 * Speaks just enough HTTP/1.1 on a loopback port to give scripted answers and faults. The
 * listening server and its sockets live on m_thread, where each HttpTestConnection cuts requests
 * out of its buffer, records them and asks answerFor() for the route. A route for the exact target
 * wins over one for the path, then comes the fallback, then a 404. The test's thread adds routes
 * and reads the record through methods that take m_mutex. start() or startTls() must have run
 * before url() holds a usable port.
 */
#include "tests/support/HttpTestServer.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace Corvane::Tests {

namespace {

QByteArray reasonFor(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// These answers end with their head: no length, no body.
bool carriesNoBody(int status) { return status / 100 == 1 || status == 204 || status == 304; }

bool sameName(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Counts at accept time, so that a client that connects and sends nothing is seen as well.
template <typename Base> class CountingServer : public Base {
public:
    explicit CountingServer(HttpTestServer& owner, void (HttpTestServer::*count)()) : m_owner(owner), m_count(count) {}

protected:
    // Runs on the server's thread for each accepted descriptor; with TLS that is before the
    // handshake, so a client that fails it is counted too.
    void incomingConnection(qintptr descriptor) override
    {
        (m_owner.*m_count)();
        Base::incomingConnection(descriptor);
    }

private:
    HttpTestServer& m_owner;
    void (HttpTestServer::*m_count)();
};

HttpTestRoute notFound()
{
    HttpTestRoute missing;
    missing.status = 404;
    missing.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
    missing.body = "<html><body>not found</body></html>";
    return missing;
}

} // namespace

// One connection: reads a request and answers it; closes afterwards unless the route
// keeps the connection alive, then reads the next one.
class HttpTestConnection : public QObject {
public:
    // The socket is the parent, so its deleteLater() on disconnect takes this object along.
    HttpTestConnection(HttpTestServer& owner, QTcpSocket* socket)
        : QObject(socket), m_owner(owner), m_socket(socket), m_serial(owner.connections())
    {
        connect(socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void onReadyRead()
    {
        m_buffer += m_socket->readAll();
        // m_busy stops the loop while an answer is pending, so requests sent ahead wait in
        // m_buffer and are answered in order.
        while (!m_busy && takeRequest()) {
        }
    }

    bool takeRequest()
    {
        const qsizetype headerEnd = m_buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return false;
        HttpTestRequest request;
        const QList<QByteArray> lines = m_buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        request.version = requestLine.value(2);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            // Only the first colon splits: "Host: localhost:80" gives "Host" and "localhost:80". A
            // line without a name is skipped.
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        const qsizetype length = request.header("Content-Length").toLongLong();
        const qsizetype bodyStart = headerEnd + 4;
        if (m_buffer.size() - bodyStart < length) {
            // The client may hold its body back until it gets this line. m_continued keeps it to
            // one per request, as this branch is reached again on each partial read.
            if (!m_continued && request.header("Expect").toLower() == "100-continue") {
                m_continued = true;
                m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            }
            return false;
        }
        request.body = m_buffer.mid(bodyStart, length);
        request.raw = m_buffer.left(bodyStart + length);
        request.connection = m_serial;
        // The request leaves the buffer and m_busy is set before the answer, because finish() may
        // call onReadyRead() again from inside this call.
        m_buffer = m_buffer.mid(bodyStart + length);
        m_continued = false;
        m_busy = true;
        // Recorded before the answer goes out, so a client that has its answer can count on the
        // request being in requests().
        m_owner.record(request);

        const HttpTestRoute route = m_owner.answerFor(request);
        if (route.closeWithoutAnswer) {
            m_socket->abort();
            return false;
        }
        // m_busy stays set: the connection remains open, and further requests on it are neither
        // recorded nor answered.
        if (route.neverAnswer)
            return false;
        const bool head = request.method == "HEAD";
        // The answer may run after a delay, when the client has hung up and both objects are
        // deleted; the guarded pointers are null then.
        QPointer<QTcpSocket> socket = m_socket;
        QPointer<HttpTestConnection> self = this;
        auto answer = [socket, self, route, head] {
            if (!socket)
                return;
            const bool noBody = carriesNoBody(route.status);
            // Without a true Content-Length the client knows the body's end only by the close, so
            // such answers can't keep the connection open.
            const bool keepAlive = route.keepAlive && route.sendContentLength && !route.cutShort;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(route.status) + ' '
                + (route.reason.isEmpty() ? reasonFor(route.status) : route.reason) + "\r\n";
            for (const auto& [name, value] : route.headers)
                out += name + ": " + value + "\r\n";
            // cutShort promises 100 bytes too many: a body of 50 is announced as 150, then the
            // connection closes. A HEAD answer still carries the length of the body it leaves out.
            if (route.sendContentLength && !noBody)
                out += "Content-Length: " + QByteArray::number(route.body.size() + (route.cutShort ? 100 : 0)) + "\r\n";
            out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
            const QByteArray body = noBody || (head && !route.bodyOnHead) ? QByteArray() : route.body;
            // 0 stalls right after the head, a negative number turns this off. finish() is not
            // called, so the server leaves the connection open and sends nothing more.
            if (route.stallAfterBodyBytes >= 0) {
                socket->write(out + body.left(route.stallAfterBodyBytes));
                return;
            }
            auto finish = [socket, self, keepAlive] {
                if (!keepAlive) {
                    socket->disconnectFromHost();
                    return;
                }
                if (self) {
                    self->m_busy = false;
                    // A request already in m_buffer brings no new readyRead, so it is looked for
                    // here.
                    self->onReadyRead();
                }
            };
            if (route.bodyDelayMs <= 0) {
                socket->write(out + body);
                finish();
                return;
            }
            socket->write(out);
            // With the socket as context the timer is dropped when the socket is deleted.
            QTimer::singleShot(route.bodyDelayMs, socket, [socket, body, finish] {
                socket->write(body);
                finish();
            });
        };
        if (route.delayMs > 0)
            QTimer::singleShot(route.delayMs, m_socket, answer);
        else
            answer();
        return true;
    }

    HttpTestServer& m_owner;
    QTcpSocket* m_socket;
    const int m_serial;
    QByteArray m_buffer;
    bool m_busy = false;
    bool m_continued = false;
};

QByteArray HttpTestRequest::path() const
{
    const qsizetype query = target.indexOf('?');
    return query < 0 ? target : target.left(query);
}

bool HttpTestRequest::hasHeader(const QByteArray& name) const
{
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto& header) { return sameName(header.first, name); });
}

// The first match wins. An absent header and an empty one both read as empty; hasHeader() tells
// them apart.
QByteArray HttpTestRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (sameName(key, name))
            return value;
    }
    return {};
}

HttpTestServer::HttpTestServer() { m_thread.setObjectName(QStringLiteral("HttpTestServer")); }

HttpTestServer::~HttpTestServer()
{
    // The server and its child sockets belong to m_thread and must be deleted there while its
    // event loop still runs; the blocking call sees to that before quit().
    if (m_server) {
        QMetaObject::invokeMethod(
            m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_server = nullptr;
    }
    m_thread.quit();
    m_thread.wait();
}

bool HttpTestServer::start() { return listen(new CountingServer<QTcpServer>(*this, &HttpTestServer::countConnection)); }

bool HttpTestServer::startTls(const QString& certificateFile, const QString& keyFile)
{
    QFile certificate(certificateFile);
    QFile key(keyFile);
    if (!certificate.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(&certificate, QSsl::Pem));
    configuration.setPrivateKey(QSslKey(&key, QSsl::Rsa, QSsl::Pem));
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    auto* server = new CountingServer<QSslServer>(*this, &HttpTestServer::countConnection);
    server->setSslConfiguration(configuration);
    m_tls = true;
    return listen(server);
}

// The thread starts first because the blocking call needs its event loop. Blocking also keeps the
// reference to listening valid and has m_port set before the caller goes on.
bool HttpTestServer::listen(QTcpServer* server)
{
    m_thread.start();
    bool listening = false;
    server->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        server,
        [this, server, &listening] {
            listening = server->listen(QHostAddress::LocalHost, 0);
            m_port = server->serverPort();
            QObject::connect(server, &QTcpServer::pendingConnectionAvailable, server, [this, server] {
                while (QTcpSocket* socket = server->nextPendingConnection())
                    new HttpTestConnection(*this, socket);
            });
        },
        Qt::BlockingQueuedConnection);
    // Kept even when listening failed, so the destructor deletes it.
    m_server = server;
    return listening;
}

QString HttpTestServer::url(const QString& path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(m_tls ? "https" : "http").arg(m_port).arg(path);
}

// Matches the target to the letter, query included: a route for "/a?b=1" leaves "/a?b=2" to the
// path routes.
void HttpTestServer::setRoute(const QString& target, const HttpTestRoute& route)
{
    QMutexLocker lock(&m_mutex);
    m_targets.insert(target.toUtf8(), [route](const HttpTestRequest&) { return route; });
}

void HttpTestServer::setRedirect(const QString& target, const QString& location, int status)
{
    HttpTestRoute route;
    route.status = status;
    route.headers.append(qMakePair(QByteArray("Location"), location.toUtf8()));
    setRoute(target, route);
}

void HttpTestServer::setPathRoute(const QString& path, const HttpTestRoute& route)
{
    setHandler(path, [route](const HttpTestRequest&) { return route; });
}

void HttpTestServer::setHandler(const QString& path, HttpTestHandler handler)
{
    QMutexLocker lock(&m_mutex);
    m_paths.insert(path.toUtf8(), std::move(handler));
}

void HttpTestServer::setFallback(HttpTestHandler handler)
{
    QMutexLocker lock(&m_mutex);
    m_fallback = std::move(handler);
}

QList<HttpTestRequest> HttpTestServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

void HttpTestServer::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

// Counts the requests since the last clearRequests(), not just those after the call. wait() gives
// up the mutex so record() can append, and the fixed deadline keeps early wake-ups from stretching
// the timeout.
bool HttpTestServer::waitForRequests(qsizetype count, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_mutex);
    while (m_requests.size() < count) {
        if (!m_recorded.wait(&m_mutex, deadline))
            return m_requests.size() >= count;
    }
    return true;
}

void HttpTestServer::waitForQuiet(int quietMs, int deadlineMs) const
{
    // -1 differs from any count, so the first pass starts the quiet timer even with no requests
    // yet.
    qsizetype seen = -1;
    QElapsedTimer quiet;
    QElapsedTimer total;
    total.start();
    while (total.elapsed() < deadlineMs) {
        const qsizetype now = requests().size();
        if (now != seen) {
            seen = now;
            quiet.start();
        } else if (quiet.elapsed() >= quietMs) {
            return;
        }
        // qWait() runs the caller's event loop, so a client living on that thread can go on
        // sending. With 500 ms of quiet, a last request at 700 ms ends the wait at about 1200 ms.
        QTest::qWait(20);
    }
}

int HttpTestServer::connections() const
{
    QMutexLocker lock(&m_mutex);
    return m_connections;
}

HttpTestRoute HttpTestServer::answerFor(const HttpTestRequest& request) const
{
    HttpTestHandler handler;
    {
        QMutexLocker lock(&m_mutex);
        if (auto found = m_targets.constFind(request.target); found != m_targets.constEnd())
            handler = *found;
        else if (auto byPath = m_paths.constFind(request.path()); byPath != m_paths.constEnd())
            handler = *byPath;
        else
            handler = m_fallback;
    }
    // Called unlocked, so that a handler may ask the server for its requests.
    return handler ? handler(request) : notFound();
}

void HttpTestServer::record(const HttpTestRequest& request)
{
    // The texts are kept at their size, not at the capacity the reads grew them to.
    HttpTestRequest kept = request;
    kept.raw.squeeze();
    kept.body.squeeze();
    QMutexLocker lock(&m_mutex);
    m_requests.append(std::move(kept));
    // waitForRequests() rechecks the count itself, so every request may wake it.
    m_recorded.wakeAll();
}

void HttpTestServer::countConnection()
{
    QMutexLocker lock(&m_mutex);
    ++m_connections;
}

} // namespace Corvane::Tests
