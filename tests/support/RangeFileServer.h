#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace Corvane::Tests {

// A loopback HTTP/1.1 file server for download tests: answers every GET with one content
// (bytes held in memory, or a file for large ones), honours "Range: bytes=N-" guarded by
// "If-Range" with its ETag or Last-Modified (416 with "bytes */SIZE" for a start at or past the
// end), can ignore ranges, change its tag, pace the body and break it off. Each connection is
// served on its own thread, one request per connection.
class RangeFileServer {
public:
    struct Request {
        QByteArray method;
        QByteArray target;
        QList<QPair<QByteArray, QByteArray>> headers;
        // First value of the header, names compared without case; null when absent.
        QByteArray header(const QByteArray& name) const;
    };

    RangeFileServer();
    ~RangeFileServer();
    RangeFileServer(const RangeFileServer&) = delete;
    RangeFileServer& operator=(const RangeFileServer&) = delete;

    bool start();
    quint16 port() const { return m_port; }
    QString url(const QString& path) const;

    void setContent(const QByteArray& content);
    // Served from the file, read as it goes out.
    void setContentFile(const QString& path);
    // Empty: no ETag header.
    void setEtag(const QByteArray& etag);
    void setLastModified(const QByteArray& date);
    // False: every request gets the whole content with 200, whatever it asks.
    void setHonorRange(bool honor);
    // The body goes out in blocks of this size with a pause after each; 0: as fast as it can.
    void setPacing(int chunkBytes, int pauseMs);
    enum class Fault {
        None,
        Stall, // the body stops and the connection stays open, silent, until the client leaves
        Drop, // the body stops and the connection is closed
    };
    // The next `times` answers break off so after `afterBytes` body bytes.
    void setFault(Fault fault, qint64 afterBytes, int times);
    // A request whose path is this answers 404.
    static constexpr const char* MissingPath = "/missing";

    QList<Request> requests() const;
    // Body bytes written to all connections so far.
    qint64 bytesSent() const { return m_bytesSent.load(); }

private:
    class Listener;
    void serve(qintptr socket);

    mutable std::mutex m_mutex;
    QByteArray m_content;
    QString m_contentFile;
    QByteArray m_etag;
    QByteArray m_lastModified;
    bool m_honorRange = true;
    int m_chunkBytes = 0;
    int m_pauseMs = 0;
    Fault m_fault = Fault::None;
    qint64 m_faultAfter = 0;
    int m_faultTimes = 0;
    QList<Request> m_requests;
    std::list<std::thread> m_connections;

    std::atomic<bool> m_stopping{false};
    std::atomic<qint64> m_bytesSent{0};
    quint16 m_port = 0;
    std::thread m_listenThread;
};

} // namespace Corvane::Tests
