#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <mutex>

namespace Corvane::Platform {

// One client TCP connection over a POSIX socket, with blocking operations bounded by
// time-outs. Received bytes pass through a small buffer of our own, so a header can be read up
// to its delimiter and whatever came behind it is handed to the next read, never lost.
//
// Threading: one thread at a time connects, reads or writes (any thread, also the pool);
// shutdown() may be called from any other thread at any moment and makes a running or later
// operation end with Cancelled. close() waits for a running operation to return.
class TcpStream {
public:
    enum class Error {
        None,
        HostNotFound,
        Refused,
        TimedOut,
        Closed, // the peer ended the stream
        Reset,
        Cancelled,
        TooLong, // a delimited read found no delimiter within its limit
        Failed,
    };

    using Milliseconds = std::chrono::milliseconds;

    TcpStream();
    ~TcpStream();
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;

    // Resolves host (a name or an address) and connects to the first address that answers,
    // all within timeout. Keep-alive is switched on.
    bool connectTo(const QString& host, quint16 port, Milliseconds timeout);

    // Sends all bytes; the kernel owns them once this returns true (there is no buffer of ours
    // to flush). timeout bounds each wait for room in the send buffer.
    bool writeAll(const QByteArray& bytes, Milliseconds timeout);

    // Fills exactly size bytes of to; idleTimeout bounds each wait for the next bytes, so a
    // slow but living peer never times out while one that stays silent does.
    bool readExactly(char* to, qint64 size, Milliseconds idleTimeout);
    // Up to maxSize bytes, at least one; 0 with an error on failure.
    qint64 readSome(char* to, qint64 maxSize, Milliseconds idleTimeout);
    // The bytes up to and including the first delimiter, which must come within maxSize bytes
    // and within timeout in all; empty with an error otherwise.
    QByteArray readUntil(const QByteArray& delimiter, qint64 maxSize, Milliseconds timeout);

    // Ends every running and later operation with Cancelled; the peer sees the stream end.
    void shutdown();
    void close();

    bool isConnected() const;
    Error error() const { return m_error.load(); }
    QString errorText() const;
    static QString errorName(Error error);
    // Bytes received from the peer since the connection, buffered ones included.
    qint64 bytesReceived() const { return m_received.load(); }

private:
    using Clock = std::chrono::steady_clock;

    bool fail(Error error, int osError = 0);
    // Waits until the socket is ready for events or the deadline passes; false with the error set.
    bool waitFor(short events, Clock::time_point deadline);
    // Reads what the socket has into the buffer, waiting until deadline for the first byte.
    bool fillBuffer(Clock::time_point deadline);
    qint64 takeBuffered(char* to, qint64 maxSize);

    std::mutex m_operation; // held by connect, read, write and close
    std::atomic<int> m_fd{-1};
    int m_wakeFd = -1; // an eventfd that shutdown() signals
    std::atomic<bool> m_cancelled{false};
    std::atomic<Error> m_error{Error::None};
    std::atomic<int> m_osError{0};
    std::atomic<qint64> m_received{0};
    QByteArray m_buffer;
    qint64 m_bufferStart = 0;
    qint64 m_bufferEnd = 0;
};

} // namespace Corvane::Platform
