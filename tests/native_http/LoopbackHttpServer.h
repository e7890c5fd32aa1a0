#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QSemaphore>
#include <QThread>

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct RecordedRequest {
    QByteArray method;
    QByteArray target;
    QByteArray version;
    HeaderList headers;
    QByteArray body;

    bool hasHeader(const QByteArray& name) const;
    QByteArray header(const QByteArray& name) const;
};

struct CannedResponse {
    int status = 200;
    QByteArray reason = "OK";
    HeaderList headers;
    // "{uid}" is replaced by the request's X-QRT-UID value.
    QByteArray body;
    // Promises more body than it sends, then closes the connection.
    bool cutShort = false;
    // Sends the head at once and the body this much later.
    int bodyDelayMs = 0;
};

// An HTTP/1.1 server on 127.0.0.1 with its own event loop thread, so that a caller may block
// on a request to it. Answers by path and records every request it reads.
class LoopbackHttpServer : public QThread {
public:
    LoopbackHttpServer();
    ~LoopbackHttpServer() override;

    quint16 port() const { return port_; }
    QByteArray url(const QByteArray& pathAndQuery) const;

    void setResponse(const QByteArray& path, const CannedResponse& response);
    QList<RecordedRequest> requests() const;
    int connections() const;

protected:
    void run() override;

private:
    void serve(class QTcpSocket* socket);
    CannedResponse responseFor(const RecordedRequest& request) const;
    QByteArray answer(const RecordedRequest& request) const;

    QSemaphore ready_;
    quint16 port_ = 0;
    mutable QMutex mutex_;
    QHash<QByteArray, CannedResponse> responses_;
    QList<RecordedRequest> requests_;
    int connections_ = 0;
};
