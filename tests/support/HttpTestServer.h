#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

class QTcpServer;

namespace Corvane::Tests {

// What the server answers on one path.
struct HttpTestRoute {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Wait before the answer starts.
    int delayMs = 0;
    // Without a length the body ends when the connection closes.
    bool sendContentLength = true;
    // Keep the connection open for the client's next request.
    bool keepAlive = false;
    // Faults: close without a word; accept and never answer; send the head and this
    // many body bytes, then hold the connection open without a further byte.
    bool closeWithoutAnswer = false;
    bool neverAnswer = false;
    qsizetype stallAfterBodyBytes = -1;
};

// A request as the server saw it.
struct HttpTestRequest {
    QByteArray method;
    QByteArray target;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Which connection of the server carried it, counted from 1.
    int connection = 0;

    QByteArray header(const QByteArray& name) const;
};

struct HttpTestRequest;
// Answers every request in place of the routes; runs on the server's thread.
using HttpTestHandler = std::function<HttpTestRoute(const HttpTestRequest&)>;

// An HTTP/1.1 server on 127.0.0.1 with a free port, running on its own thread so that
// blocking clients on the test thread get their answers. Unknown paths answer 404.
class HttpTestServer {
public:
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    bool start();
    // The same over TLS with the given certificate and key (PEM files).
    bool startTls(const QString& certificateFile, const QString& keyFile);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path ("https://" once started with TLS).
    QString url(const QString& path) const;

    // Routes match the request target exactly (path and query).
    void setRoute(const QString& target, const HttpTestRoute& route);
    void setRedirect(const QString& target, const QString& location, int status = 302);
    void setHandler(HttpTestHandler handler);

    QList<HttpTestRequest> requests() const;

private:
    friend class HttpTestConnection;
    bool listen(QTcpServer* server);
    HttpTestRoute routeFor(const HttpTestRequest& request) const;
    void record(const HttpTestRequest& request);

    QThread m_thread;
    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
    bool m_tls = false;
    mutable QMutex m_mutex;
    QHash<QByteArray, HttpTestRoute> m_routes;
    HttpTestHandler m_handler;
    QList<HttpTestRequest> m_requests;
    int m_connections = 0;
};

} // namespace Corvane::Tests
