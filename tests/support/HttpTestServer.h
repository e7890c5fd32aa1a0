#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <functional>

class QTcpServer;

namespace Corvane::Tests {

// What the server answers to one request.
struct HttpTestRoute {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Wait before the answer starts.
    int delayMs = 0;
    // Without a length the body ends when the connection closes.
    bool sendContentLength = true;
    // Empty: the usual phrase for the status.
    QByteArray reason;
    // The head goes out at once, the body this much later.
    int bodyDelayMs = 0;
    // Announces 100 bytes more than it sends, then closes the connection.
    bool cutShort = false;
    // Sends the body to HEAD as well, for clients that have to ignore it.
    bool bodyOnHead = false;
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
    QByteArray version;
    // In arrival order, repeated names kept; values without surrounding blanks.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Head and body exactly as they came off the wire.
    QByteArray raw;
    // Which connection of the server carried it, counted from 1.
    int connection = 0;

    // The target without its query.
    QByteArray path() const;
    bool hasHeader(const QByteArray& name) const;
    // The first value of a header; names compare without case.
    QByteArray header(const QByteArray& name) const;
};

// Builds the answer from the request. Runs on the server's thread.
using HttpTestHandler = std::function<HttpTestRoute(const HttpTestRequest&)>;

// An HTTP/1.1 server on 127.0.0.1 with a free port, running on its own thread so that
// blocking clients on the test thread get their answers. One request per connection.
// A request goes to the route of its exact target, else to the route or handler of its path,
// else to the fallback; without one it gets a 404 page.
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

    // Matches the request target exactly (path and query).
    void setRoute(const QString& target, const HttpTestRoute& route);
    void setRedirect(const QString& target, const QString& location, int status = 302);
    // Matches the path whatever the query.
    void setPathRoute(const QString& path, const HttpTestRoute& route);
    void setHandler(const QString& path, HttpTestHandler handler);
    void setFallback(HttpTestHandler handler);

    QList<HttpTestRequest> requests() const;
    void clearRequests();
    // True once at least count requests have been read since the last clear.
    bool waitForRequests(qsizetype count, int timeoutMs = 5000) const;
    // Returns once no request has come for the quiet time, or at the deadline, running this
    // thread's events meanwhile: what a client had on its way has arrived.
    void waitForQuiet(int quietMs = 500, int deadlineMs = 10000) const;
    // Accepted connections, also those that never sent a whole request.
    int connections() const;

private:
    friend class HttpTestConnection;
    bool listen(QTcpServer* server);
    HttpTestRoute answerFor(const HttpTestRequest& request) const;
    void record(const HttpTestRequest& request);
    void countConnection();

    QThread m_thread;
    QTcpServer* m_server = nullptr;
    quint16 m_port = 0;
    bool m_tls = false;
    mutable QMutex m_mutex;
    mutable QWaitCondition m_recorded;
    QHash<QByteArray, HttpTestHandler> m_targets;
    QHash<QByteArray, HttpTestHandler> m_paths;
    HttpTestHandler m_fallback;
    QList<HttpTestRequest> m_requests;
    int m_connections = 0;
};

} // namespace Corvane::Tests
