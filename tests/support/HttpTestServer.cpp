#include "tests/support/HttpTestServer.h"

#include <QFile>
#include <QMetaObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace Corvane::Tests {

namespace {

QByteArray reasonFor(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

// One connection: reads a request and answers it; closes afterwards unless the route
// keeps the connection alive, then reads the next one.
class HttpTestConnection : public QObject {
public:
    HttpTestConnection(HttpTestServer& owner, QTcpSocket* socket)
        : QObject(socket)
        , m_owner(owner)
        , m_socket(socket)
        , m_serial(++owner.m_connections)
    {
        connect(socket, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void onReadyRead()
    {
        m_buffer += m_socket->readAll();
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
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        const qsizetype length = request.header("Content-Length").toLongLong();
        const QByteArray body = m_buffer.mid(headerEnd + 4);
        if (body.size() < length)
            return false;
        request.body = body.left(length);
        request.connection = m_serial;
        m_buffer = body.mid(length);
        m_busy = true;
        m_owner.record(request);

        const HttpTestRoute route = m_owner.routeFor(request);
        if (route.closeWithoutAnswer) {
            m_socket->abort();
            return false;
        }
        if (route.neverAnswer)
            return false;
        const bool head = request.method == "HEAD";
        QPointer<QTcpSocket> socket = m_socket;
        QPointer<HttpTestConnection> self = this;
        auto answer = [socket, self, route, head] {
            if (!socket)
                return;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reasonFor(route.status) + "\r\n";
            for (const auto& [name, value] : route.headers)
                out += name + ": " + value + "\r\n";
            if (route.sendContentLength)
                out += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
            out += route.keepAlive && route.sendContentLength ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
            if (route.stallAfterBodyBytes >= 0) {
                socket->write(out + route.body.left(route.stallAfterBodyBytes));
                return;
            }
            if (!head)
                out += route.body;
            socket->write(out);
            if (!route.keepAlive || !route.sendContentLength) {
                socket->disconnectFromHost();
                return;
            }
            if (self) {
                self->m_busy = false;
                self->onReadyRead();
            }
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
};

QByteArray HttpTestRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

HttpTestServer::HttpTestServer()
{
    m_thread.setObjectName(QStringLiteral("HttpTestServer"));
}

HttpTestServer::~HttpTestServer()
{
    if (m_server) {
        QMetaObject::invokeMethod(m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_server = nullptr;
    }
    m_thread.quit();
    m_thread.wait();
}

bool HttpTestServer::start()
{
    return listen(new QTcpServer);
}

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
    auto* server = new QSslServer;
    server->setSslConfiguration(configuration);
    m_tls = true;
    return listen(server);
}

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
    m_server = server;
    return listening;
}

QString HttpTestServer::url(const QString& path) const
{
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(m_tls ? "https" : "http").arg(m_port).arg(path);
}

void HttpTestServer::setRoute(const QString& target, const HttpTestRoute& route)
{
    QMutexLocker lock(&m_mutex);
    m_routes.insert(target.toUtf8(), route);
}

void HttpTestServer::setRedirect(const QString& target, const QString& location, int status)
{
    HttpTestRoute route;
    route.status = status;
    route.headers.append(qMakePair(QByteArray("Location"), location.toUtf8()));
    setRoute(target, route);
}

QList<HttpTestRequest> HttpTestServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

void HttpTestServer::setHandler(HttpTestHandler handler)
{
    QMutexLocker lock(&m_mutex);
    m_handler = std::move(handler);
}

HttpTestRoute HttpTestServer::routeFor(const HttpTestRequest& request) const
{
    HttpTestHandler handler;
    {
        QMutexLocker lock(&m_mutex);
        handler = m_handler;
    }
    if (handler)
        return handler(request);
    QMutexLocker lock(&m_mutex);
    const auto found = m_routes.constFind(request.target);
    if (found != m_routes.constEnd())
        return *found;
    HttpTestRoute missing;
    missing.status = 404;
    missing.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
    missing.body = "<html><body>not found</body></html>";
    return missing;
}

void HttpTestServer::record(const HttpTestRequest& request)
{
    QMutexLocker lock(&m_mutex);
    m_requests.append(request);
}

} // namespace Corvane::Tests
