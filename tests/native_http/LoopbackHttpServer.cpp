/*
 * Runs a small HTTP server on its own thread and answers from a table of prepared responses keyed
 * by path. The constructor returns only once the port is known, and from then on the caller's
 * thread sets responses and reads the log while the server thread handles sockets. Each connection
 * collects bytes until a request is complete, records it, looks up its response, writes that and
 * closes. The response table, request log and connection count are shared between the threads
 * under one mutex.
 */
#include "LoopbackHttpServer.h"

#include <QHostAddress>
#include <QMutexLocker>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

bool RecordedRequest::hasHeader(const QByteArray& name) const
{
    // Returns on the first match, so a repeated header yields its earliest value through header().
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

LoopbackHttpServer::LoopbackHttpServer()
{
    start();
    // Blocks until run() has set port_, which is why url() can read it without the mutex.
    ready_.acquire();
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // quit() must come first: it ends exec() in run(), without which wait() would not return.
    quit();
    wait();
}

QByteArray LoopbackHttpServer::url(const QByteArray& pathAndQuery) const
{
    return "http://127.0.0.1:" + QByteArray::number(port_) + pathAndQuery;
}

void LoopbackHttpServer::setResponse(const QByteArray& path, const CannedResponse& response)
{
    QMutexLocker lock(&mutex_);
    responses_.insert(path, response);
}

QList<RecordedRequest> LoopbackHttpServer::requests() const
{
    QMutexLocker lock(&mutex_);
    return requests_;
}

int LoopbackHttpServer::connections() const
{
    QMutexLocker lock(&mutex_);
    return connections_;
}

void LoopbackHttpServer::run()
{
    QTcpServer server;
    // Port 0 lets the system pick a free port, read back on the next line.
    server.listen(QHostAddress::LocalHost, 0);
    port_ = server.serverPort();
    QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
        while (QTcpSocket* socket = server.nextPendingConnection())
            serve(socket);
    });
    ready_.release();
    exec();
}

void LoopbackHttpServer::serve(QTcpSocket* socket)
{
    {
        QMutexLocker lock(&mutex_);
        ++connections_;
    }
    // Shared with the readyRead handler because a request may arrive in several pieces.
    auto received = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
        received->append(socket->readAll());
        const qsizetype headEnd = received->indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        RecordedRequest request;
        const QList<QByteArray> lines = received->left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        request.version = requestLine.value(2);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
            const qsizetype colon = line.indexOf(':');
            request.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
        }
        // A missing Content-Length converts to 0, so such a request is complete at the end of its
        // head.
        const qsizetype length = request.header("Content-Length").toLongLong();
        // With headEnd 50 and length 10, 64 bytes are needed. Until then the buffer is kept and
        // parsed again from the start on the next readyRead.
        if (received->size() < headEnd + 4 + length)
            return;
        request.body = received->mid(headEnd + 4, length);
        received->clear();
        {
            QMutexLocker lock(&mutex_);
            // Recorded before anything is written, so a client holding its answer already finds
            // its request in requests().
            requests_.append(request);
        }
        const int delay = responseFor(request).bodyDelayMs;
        const QByteArray out = answer(request);
        if (delay == 0) {
            socket->write(out);
            socket->disconnectFromHost();
            return;
        }
        const qsizetype bodyStart = out.indexOf("\r\n\r\n") + 4;
        socket->write(out.left(bodyStart));
        // With the socket as context, the timer's callback is dropped if the socket is deleted
        // during the delay.
        QTimer::singleShot(delay, socket, [socket, body = out.mid(bodyStart)] {
            socket->write(body);
            socket->disconnectFromHost();
        });
    });
}

CannedResponse LoopbackHttpServer::responseFor(const RecordedRequest& request) const
{
    QMutexLocker lock(&mutex_);
    // The query is ignored for the lookup: "/a?x=1" finds the response set for "/a".
    const QByteArray path = request.target.split('?').value(0);
    return responses_.value(path, CannedResponse{404, "Not Found", {}, "no such path"});
}

QByteArray LoopbackHttpServer::answer(const RecordedRequest& request) const
{
    const CannedResponse response = responseFor(request);
    const QByteArray body = QByteArray(response.body).replace("{uid}", request.header("X-QRT-UID"));
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    for (const auto& [name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    // The size is taken after the {uid} replacement. With cutShort, a 5-byte body is announced as
    // 105, so the close leaves the client 100 bytes short.
    if (response.status != 204)
        out += "Content-Length: " + QByteArray::number(body.size() + (response.cutShort ? 100 : 0)) + "\r\n";
    out += "Connection: close\r\n\r\n";
    // HEAD answers carry the body too: the client has to ignore it.
    return out + body;
}
