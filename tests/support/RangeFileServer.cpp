/*
 * Serves one piece of content over HTTP on loopback, with byte ranges, validators, pacing and
 * faults that a test sets. One thread accepts connections and starts a further thread for each,
 * which runs serve(): read the head, record the request, copy the settings, send one answer,
 * close. The setters, requests() and those threads share the settings and the request list under
 * m_mutex, while m_stopping tells the loops to end. url() is of use only after start() has
 * returned true, as the port is chosen there.
 */
#include "tests/support/RangeFileServer.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <chrono>
#include <condition_variable>

namespace Corvane::Tests {

// Passes the raw descriptor on instead of letting QTcpServer make the socket, so that the socket
// is created in the thread that uses it.
class RangeFileServer::Listener : public QTcpServer {
public:
    explicit Listener(RangeFileServer* owner) : m_owner(owner) {}

protected:
    void incomingConnection(qintptr socket) override
    {
        std::lock_guard lock(m_owner->m_mutex);
        m_owner->m_connections.emplace_back([owner = m_owner, socket] { owner->serve(socket); });
    }

private:
    RangeFileServer* m_owner;
};

QByteArray RangeFileServer::Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

RangeFileServer::RangeFileServer() = default;

RangeFileServer::~RangeFileServer()
{
    m_stopping = true;
    if (m_listenThread.joinable())
        m_listenThread.join();
    // The accepting thread has ended by now, so nothing adds to the list any more. The list is
    // swapped out under the lock but joined without it: a connection thread may need m_mutex to
    // finish, and joining with the mutex held would deadlock.
    std::list<std::thread> connections;
    {
        std::lock_guard lock(m_mutex);
        connections.swap(m_connections);
    }
    for (auto& thread : connections)
        thread.join();
}

bool RangeFileServer::start()
{
    std::mutex startMutex;
    std::condition_variable started;
    bool done = false;
    quint16 port = 0;
    // The listener is made inside the thread that runs it, as a Qt socket object belongs to the
    // thread that created it. The port is known only after listen(), hence the wait for done
    // below; port 0 stands for failure.
    m_listenThread = std::thread([&, this] {
        Listener listener(this);
        const bool ok = listener.listen(QHostAddress::LocalHost, 0);
        {
            std::lock_guard lock(startMutex);
            port = ok ? listener.serverPort() : 0;
            done = true;
        }
        started.notify_one();
        if (!ok)
            return;
        // incomingConnection() runs inside this wait. The 50 ms limit brings the loop back to
        // m_stopping even when nobody connects.
        while (!m_stopping)
            listener.waitForNewConnection(50);
    });
    std::unique_lock lock(startMutex);
    started.wait(lock, [&] { return done; });
    m_port = port;
    return m_port != 0;
}

QString RangeFileServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

// Bytes and file exclude each other: each of the two setters clears the other source, because
// serve() prefers the file whenever its path is set.
void RangeFileServer::setContent(const QByteArray& content)
{
    std::lock_guard lock(m_mutex);
    m_content = content;
    m_contentFile.clear();
}

void RangeFileServer::setContentFile(const QString& path)
{
    std::lock_guard lock(m_mutex);
    m_contentFile = path;
    m_content.clear();
}

void RangeFileServer::setEtag(const QByteArray& etag)
{
    std::lock_guard lock(m_mutex);
    m_etag = etag;
}

void RangeFileServer::setLastModified(const QByteArray& date)
{
    std::lock_guard lock(m_mutex);
    m_lastModified = date;
}

void RangeFileServer::setHonorRange(bool honor)
{
    std::lock_guard lock(m_mutex);
    m_honorRange = honor;
}

void RangeFileServer::setPacing(int chunkBytes, int pauseMs)
{
    std::lock_guard lock(m_mutex);
    m_chunkBytes = chunkBytes;
    m_pauseMs = pauseMs;
}

void RangeFileServer::setFault(Fault fault, qint64 afterBytes, int times)
{
    std::lock_guard lock(m_mutex);
    m_fault = fault;
    m_faultAfter = afterBytes;
    m_faultTimes = times;
}

QList<RangeFileServer::Request> RangeFileServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

void RangeFileServer::serve(qintptr descriptor)
{
    QTcpSocket socket;
    if (!socket.setSocketDescriptor(descriptor))
        return;
    QByteArray head;
    // Reads up to the blank line that ends an HTTP head. A client that is silent for 5 s or has
    // sent more than 64 KiB gets no answer.
    while (!head.contains("\r\n\r\n")) {
        if (m_stopping || !socket.waitForReadyRead(5000))
            return;
        head += socket.readAll();
        if (head.size() > 64 * 1024)
            return;
    }
    head.truncate(head.indexOf("\r\n\r\n"));
    const QList<QByteArray> lines = head.split('\n');
    Request request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    QByteArray content;
    QString contentFile;
    QByteArray etag;
    QByteArray lastModified;
    bool honorRange;
    int chunkBytes;
    int pauseMs;
    Fault fault = Fault::None;
    qint64 faultAfter = 0;
    {
        // The settings are copied in one go, so a change during an answer affects only later
        // requests, and slow sending does not hold the lock.
        std::lock_guard lock(m_mutex);
        m_requests.append(request);
        content = m_content;
        contentFile = m_contentFile;
        etag = m_etag;
        lastModified = m_lastModified;
        honorRange = m_honorRange;
        chunkBytes = m_chunkBytes;
        pauseMs = m_pauseMs;
        // Each faulty answer uses up one of the times: with 2, two answers break and the following
        // ones are whole. Requests for MissingPath do not count.
        if (m_faultTimes > 0 && !request.target.startsWith(MissingPath)) {
            --m_faultTimes;
            fault = m_fault;
            faultAfter = m_faultAfter;
        }
    }

    // Empties the socket's buffer before it returns, so pacing and the byte count follow what was
    // handed to the system, not what Qt has queued.
    auto writeAll = [&socket, this](const QByteArray& bytes) {
        qint64 at = 0;
        while (at < bytes.size()) {
            const qint64 written = socket.write(bytes.constData() + at, bytes.size() - at);
            if (written < 0 || m_stopping)
                return false;
            at += written;
            while (socket.bytesToWrite() > 0) {
                if (!socket.waitForBytesWritten(10000))
                    return false;
            }
        }
        return true;
    };

    if (request.target.startsWith(MissingPath)) {
        writeAll("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket.disconnectFromHost();
        return;
    }

    QFile file(contentFile);
    qint64 size = content.size();
    if (!contentFile.isEmpty()) {
        if (!file.open(QIODevice::ReadOnly))
            return;
        size = file.size();
    }

    qint64 from = 0;
    const QByteArray range = request.header("Range");
    const QByteArray ifRange = request.header("If-Range");
    // Without If-Range the range applies as it is. With it, the value must equal the ETag or the
    // date byte for byte, or the whole content goes out with 200.
    const bool validatorHolds = ifRange.isNull() || (!etag.isEmpty() && ifRange == etag)
        || (!lastModified.isEmpty() && ifRange == lastModified);
    if (honorRange && range.startsWith("bytes=") && validatorHolds) {
        // Only the start is read; the answer runs to the last byte. With 1000 bytes, bytes=400-
        // gives from = 400, a length of 600 and the Content-Range 400-999/1000, while bytes=1000-
        // gets 416. A start that is no number leaves from at 0, hence a 200.
        const QByteArray rangeText = range.mid(6);
        bool ok = false;
        const qint64 start = rangeText.left(rangeText.indexOf('-')).toLongLong(&ok);
        if (ok && start >= size) {
            writeAll("HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + QByteArray::number(size)
                     + "\r\nContent-Type: text/plain\r\nContent-Length: 9\r\nConnection: close\r\n\r\nno range\n");
            socket.disconnectFromHost();
            return;
        }
        if (ok && start >= 0)
            from = start;
    }

    QByteArray answer = from > 0 ? QByteArray("HTTP/1.1 206 Partial Content\r\n") : QByteArray("HTTP/1.1 200 OK\r\n");
    answer += "Content-Type: audio/mpeg\r\nAccept-Ranges: bytes\r\nConnection: close\r\n";
    answer += "Content-Length: " + QByteArray::number(size - from) + "\r\n";
    if (from > 0)
        answer += "Content-Range: bytes " + QByteArray::number(from) + '-' + QByteArray::number(size - 1) + '/'
            + QByteArray::number(size) + "\r\n";
    if (!etag.isEmpty())
        answer += "ETag: " + etag + "\r\n";
    if (!lastModified.isEmpty())
        answer += "Last-Modified: " + lastModified + "\r\n";
    answer += "\r\n";
    if (!writeAll(answer) || request.method == "HEAD")
        return;

    const qint64 block = chunkBytes > 0 ? chunkBytes : 256 * 1024;
    if (file.isOpen())
        file.seek(from);
    // faultAfter counts the body bytes of this answer: with size 1000, from 400 and faultAfter
    // 200, sending stops at offset 600, after 200 of the 600 bytes promised in Content-Length. A
    // value past the end lets the whole body out before the fault.
    const qint64 breakAt = fault == Fault::None ? size : std::min(size, from + faultAfter);
    for (qint64 at = from; at < breakAt && !m_stopping; at += block) {
        const qint64 length = std::min(block, breakAt - at);
        const QByteArray bytes = file.isOpen() ? file.read(length) : content.mid(at, length);
        if (bytes.size() != length || !writeAll(bytes))
            return;
        m_bytesSent += length;
        if (pauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    if (fault == Fault::Stall) {
        // Silent until the client gives up and closes its end.
        while (!m_stopping && socket.state() == QAbstractSocket::ConnectedState)
            socket.waitForReadyRead(50);
        return;
    }
    if (fault == Fault::Drop) {
        socket.abort();
        return;
    }
    socket.disconnectFromHost();
    // The close may already be complete, and Qt does not allow waiting for it on an unconnected
    // socket.
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(2000);
}

} // namespace Corvane::Tests
