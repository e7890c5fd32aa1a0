/*
 * A TCP client connection whose calls block up to a time limit while the socket itself is
 * non-blocking: when a system call would block, waitFor sleeps until the socket is ready, the
 * deadline passes or a shutdown arrives. After connectTo succeeds, the read calls share one
 * buffer, so bytes that readUntil took in past its delimiter go to the next read. Connecting,
 * reading and writing hold m_operation and so run one at a time, leaving their outcome in m_error
 * and m_osError. shutdown takes no lock and can end a running call from another thread; once it or
 * close has run, connectTo refuses with Cancelled.
 */
#include "platform/net/TcpStream.h"

#include <QtGlobal>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace Corvane::Platform {

namespace {

// Also the upper limit for readUntil's maxSize, as a line has to fit into the buffer whole.
constexpr qint64 BufferCapacity = 64 * 1024;
// Reads this large go straight into the caller's memory.
constexpr qint64 DirectReadThreshold = 16 * 1024;
// How often a name lookup looks for a shutdown.
constexpr auto ResolveSlice = std::chrono::milliseconds(20);

// One connect candidate: storage is large enough for IPv4 and IPv6, and length is the size of the
// part in use, which connect needs to be told.
struct Address {
    sockaddr_storage storage{};
    socklen_t length = 0;
    int family = AF_INET;
};

// getaddrinfo has no time-out and cannot be interrupted, so it runs on a thread of its own that
// may outlive the wait; what it finds is handed over through this shared state.
struct Lookup {
    // Guards the fields below. The waiting caller and the lookup thread each hold a shared_ptr to
    // this state, so whichever finishes last frees it.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int status = 0;
    std::vector<Address> addresses;
};

bool numericAddress(const QByteArray& host, quint16 port, Address& address)
{
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address.storage);
    if (inet_pton(AF_INET, host.constData(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        address.length = sizeof(sockaddr_in);
        address.family = AF_INET;
        return true;
    }
    QByteArray bare = host;
    if (bare.startsWith('[') && bare.endsWith(']'))
        bare = bare.mid(1, bare.size() - 2);
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address.storage);
    if (inet_pton(AF_INET6, bare.constData(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        address.length = sizeof(sockaddr_in6);
        address.family = AF_INET6;
        return true;
    }
    return false;
}

// Runs on the detached thread. It works on local variables and takes the mutex just to publish the
// result, so the caller can go on checking its deadline and the cancel flag while getaddrinfo
// blocks.
void runLookup(const std::shared_ptr<Lookup>& lookup, const QByteArray& host, quint16 port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type, getaddrinfo would list the same address once per type, and connectTo
    // would try each of them.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int status = getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found);
    std::vector<Address> addresses;
    // The status is tested first because the list is meaningful only after a successful call.
    for (addrinfo* entry = found; status == 0 && entry; entry = entry->ai_next) {
        if (entry->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        Address address;
        std::memcpy(&address.storage, entry->ai_addr, entry->ai_addrlen);
        address.length = entry->ai_addrlen;
        address.family = entry->ai_family;
        addresses.push_back(address);
    }
    if (found)
        freeaddrinfo(found);
    std::lock_guard lock(lookup->mutex);
    lookup->status = status;
    lookup->addresses = std::move(addresses);
    // Set under the same lock as the results, so a caller that sees finished also sees the
    // complete address list.
    lookup->finished = true;
    lookup->done.notify_all();
}

// Time left as a poll time-out. With 0.4 ms left it gives 1, not 0; once the deadline has passed
// it gives 0, which makes poll check readiness once without sleeping. The cap keeps the value
// within int, and waitFor simply polls again if a capped wait runs out early.
int remainingMs(std::chrono::steady_clock::time_point deadline)
{
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero())
        return 0;
    // Rounded up, so a wait never ends just before its deadline and spins.
    return int(std::min<qint64>(std::chrono::ceil<std::chrono::milliseconds>(left).count(), 1 << 30));
}

} // namespace

// Non-blocking, so that the write in shutdown cannot stall. If the eventfd could not be created,
// connectTo refuses to start, since its waits could not be woken.
TcpStream::TcpStream() : m_wakeFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

// close comes first because it waits for a running call, and that call may still be polling
// m_wakeFd.
TcpStream::~TcpStream()
{
    close();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

// Records why a call failed and returns false, so that callers can write "return fail(...)".
bool TcpStream::fail(Error error, int osError)
{
    // A shutdown wins over whatever it caused (a reset, an end of stream).
    m_error = m_cancelled.load() ? Error::Cancelled : error;
    m_osError = osError;
    return false;
}

// Resolves the host and tries its addresses in order until one connects. The single deadline
// covers the lookup and all attempts together, so a slow first address leaves less time for the
// rest. If every attempt fails, the error of the last one is reported.
bool TcpStream::connectTo(const QString& host, quint16 port, Milliseconds timeout)
{
    std::lock_guard operation(m_operation);
    const auto deadline = Clock::now() + timeout;
    m_error = Error::None;
    if (m_cancelled)
        return fail(Error::Cancelled);
    // A stream that is already open keeps its connection; a second connectTo fails instead of
    // replacing it.
    if (m_fd >= 0 || m_wakeFd < 0)
        return fail(Error::Failed);
    const QByteArray hostName = host.toUtf8();
    // The C functions below stop at a zero byte, so "a.test" followed by a zero and more text
    // would otherwise connect to a.test.
    if (hostName.isEmpty() || hostName.contains('\0'))
        return fail(Error::HostNotFound);

    std::vector<Address> addresses;
    Address numeric;
    if (numericAddress(hostName, port, numeric)) {
        addresses.push_back(numeric);
    } else {
        auto lookup = std::make_shared<Lookup>();
        // The thread gets copies of host and port and shares ownership of the lookup, so this
        // function may return on a time-out or shutdown while getaddrinfo is still running.
        std::thread([lookup, hostName, port] { runLookup(lookup, hostName, port); }).detach();
        std::unique_lock lock(lookup->mutex);
        while (!lookup->finished) {
            if (m_cancelled)
                return fail(Error::Cancelled);
            if (Clock::now() >= deadline)
                return fail(Error::TimedOut);
            // shutdown does not signal this condition variable, hence the short slices: a shutdown
            // is noticed after about 20 ms. With 5 ms left to the deadline the wait is 5 ms.
            lookup->done.wait_for(lock, std::min<Clock::duration>(ResolveSlice, deadline - Clock::now()));
        }
        if (lookup->status != 0 || lookup->addresses.empty())
            return fail(Error::HostNotFound);
        addresses = lookup->addresses;
    }

    Error lastError = Error::Refused;
    int lastOsError = 0;
    for (const Address& address : addresses) {
        const int fd = ::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            lastError = Error::Failed;
            lastOsError = errno;
            continue;
        }
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
        // Published before connecting, because waitFor polls m_fd and shutdown needs it to reach
        // the socket of an attempt in progress.
        m_fd = fd;
        bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0;
        if (!connected && errno == EINPROGRESS && waitFor(POLLOUT, deadline)) {
            // The socket turns writable when the connection attempt ends, whether it succeeded or
            // not; SO_ERROR tells which. Its value goes into errno so that the failure path below
            // handles immediate and delayed failures alike.
            int soError = 0;
            socklen_t length = sizeof soError;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &length) == 0 && soError == 0)
                connected = true;
            else
                errno = soError;
        }
        if (connected) {
            // An earlier address may have left an error from its wait.
            m_error = Error::None;
            return true;
        }
        // Saved now, since closing the descriptor may change errno.
        const int osError = errno;
        const Error waitError = m_error.load();
        m_fd = -1;
        ::close(fd);
        if (m_cancelled)
            return fail(Error::Cancelled);
        // The deadline is shared, so after a time-out there is no time left for the remaining
        // addresses.
        if (waitError == Error::TimedOut)
            return fail(Error::TimedOut);
        lastError = osError == ECONNREFUSED ? Error::Refused : Error::Failed;
        lastOsError = osError;
    }
    return fail(lastError, lastOsError);
}

// Sleeps until the socket reports the events or an error, and otherwise fails with Cancelled,
// TimedOut or Failed. Callers repeat their system call after true, as readiness does not promise
// that it will succeed.
bool TcpStream::waitFor(short events, Clock::time_point deadline)
{
    for (;;) {
        if (m_cancelled)
            return fail(Error::Cancelled);
        pollfd fds[2] = {{m_fd.load(), events, 0}, {m_wakeFd, POLLIN, 0}};
        const int timeout = remainingMs(deadline);
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return fail(Error::Failed, errno);
        }
        // Checked before the socket's own events, because a shutdown makes the socket ready as
        // well and would otherwise look like the peer's doing.
        if (m_cancelled || (fds[1].revents & POLLIN))
            return fail(Error::Cancelled);
        if (ready == 0) {
            if (Clock::now() >= deadline)
                return fail(Error::TimedOut);
            continue;
        }
        // Errors and hang-ups are told apart by the call that follows.
        return true;
    }
}

// Sends everything or fails; after a failure part of the bytes may already be on their way, so
// repeating the call could send them twice. The time-out starts anew at each wait, so it limits a
// stall and not the whole write.
bool TcpStream::writeAll(const QByteArray& bytes, Milliseconds timeout)
{
    std::lock_guard operation(m_operation);
    m_error = Error::None;
    if (m_fd < 0)
        return fail(m_cancelled ? Error::Cancelled : Error::Failed);
    qint64 sent = 0;
    while (sent < bytes.size()) {
        if (m_cancelled)
            return fail(Error::Cancelled);
        // MSG_NOSIGNAL turns a write to a closed connection into EPIPE; without it, SIGPIPE would
        // by default end the process.
        const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(POLLOUT, Clock::now() + timeout))
                return false;
            continue;
        }
        return fail(errno == ECONNRESET || errno == EPIPE ? Error::Reset : Error::Failed, errno);
    }
    return true;
}

// Hands out buffered bytes without touching the socket and returns 0 when there are none. The
// caller holds m_operation.
qint64 TcpStream::takeBuffered(char* to, qint64 maxSize)
{
    const qint64 n = std::min(maxSize, m_bufferEnd - m_bufferStart);
    if (n > 0) {
        std::memcpy(to, m_buffer.constData() + m_bufferStart, size_t(n));
        m_bufferStart += n;
    }
    // Going back to the front once drained gives the next fill the full capacity without moving
    // bytes.
    if (m_bufferStart == m_bufferEnd)
        m_bufferStart = m_bufferEnd = 0;
    return n;
}

// Appends whatever one successful recv yields, keeping bytes not yet taken. There must be free
// room after the move below: a recv of size 0 returns 0, which would be taken for the end of the
// stream.
bool TcpStream::fillBuffer(Clock::time_point deadline)
{
    if (m_buffer.size() < BufferCapacity)
        m_buffer.resize(BufferCapacity);
    // Bytes are moved only when the end has no room left. With start 60000 and end 65536, the 5536
    // unread bytes go to the front and 60000 become free; memmove is used as the two ranges can
    // overlap.
    if (m_bufferStart > 0 && m_bufferEnd == m_buffer.size()) {
        std::memmove(m_buffer.data(), m_buffer.constData() + m_bufferStart, size_t(m_bufferEnd - m_bufferStart));
        m_bufferEnd -= m_bufferStart;
        m_bufferStart = 0;
    }
    for (;;) {
        if (m_cancelled)
            return fail(Error::Cancelled);
        const ssize_t n = ::recv(m_fd, m_buffer.data() + m_bufferEnd, size_t(m_buffer.size() - m_bufferEnd), 0);
        if (n > 0) {
            m_bufferEnd += n;
            // Counts bytes as they leave the socket, including those still waiting in the buffer.
            m_received += n;
            return true;
        }
        if (n == 0)
            return fail(Error::Closed);
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitFor(POLLIN, deadline))
                return false;
            continue;
        }
        if (errno == ECONNRESET || errno == EPIPE)
            return fail(Error::Reset, errno);
        if (errno == ETIMEDOUT)
            return fail(Error::TimedOut, errno);
        return fail(Error::Failed, errno);
    }
}

// Fills the whole size or fails. Bytes copied before a failure are gone from the stream and their
// number is not reported, so the call cannot simply be repeated after a time-out.
bool TcpStream::readExactly(char* to, qint64 size, Milliseconds idleTimeout)
{
    std::lock_guard operation(m_operation);
    m_error = Error::None;
    if (m_fd < 0)
        return fail(m_cancelled ? Error::Cancelled : Error::Failed);
    qint64 done = takeBuffered(to, size);
    while (done < size) {
        // Renewed on each round, so a long transfer may go on for as long as data keeps arriving.
        const auto deadline = Clock::now() + idleTimeout;
        // The buffer is empty here, as takeBuffered would otherwise have met the request, so
        // reading past it keeps the order. For 40000 bytes with 1000 buffered, 39000 are still due
        // and are received directly until fewer than 16384 remain; the rest comes through the
        // buffer, which may read ahead.
        if (size - done >= DirectReadThreshold) {
            if (m_cancelled)
                return fail(Error::Cancelled);
            const ssize_t n = ::recv(m_fd, to + done, size_t(size - done), 0);
            if (n > 0) {
                done += n;
                m_received += n;
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                if (errno != EINTR && !waitFor(POLLIN, deadline))
                    return false;
                continue;
            }
            if (n == 0)
                return fail(Error::Closed);
            return fail(errno == ECONNRESET      ? Error::Reset
                            : errno == ETIMEDOUT ? Error::TimedOut
                                                 : Error::Failed,
                        errno);
        }
        if (!fillBuffer(deadline))
            return false;
        done += takeBuffered(to + done, size - done);
    }
    return true;
}

// Returns what is at hand, possibly less than maxSize, and waits only when the buffer is empty. A
// result of 0 for a positive maxSize means failure, with the end of the stream reported as Closed.
qint64 TcpStream::readSome(char* to, qint64 maxSize, Milliseconds idleTimeout)
{
    std::lock_guard operation(m_operation);
    m_error = Error::None;
    if (maxSize <= 0)
        return 0;
    if (m_fd < 0) {
        fail(m_cancelled ? Error::Cancelled : Error::Failed);
        return 0;
    }
    if (m_bufferEnd == m_bufferStart && !fillBuffer(Clock::now() + idleTimeout))
        return 0;
    return takeBuffered(to, maxSize);
}

// Returns the bytes up to and including the delimiter, which count towards maxSize together. One
// deadline covers the whole call, so a peer that sends byte by byte cannot extend it. On failure
// an empty array is returned and the bytes received so far stay buffered.
QByteArray TcpStream::readUntil(const QByteArray& delimiter, qint64 maxSize, Milliseconds timeout)
{
    std::lock_guard operation(m_operation);
    m_error = Error::None;
    const auto deadline = Clock::now() + timeout;
    if (m_fd < 0 || delimiter.isEmpty() || maxSize > BufferCapacity) {
        fail(m_cancelled ? Error::Cancelled : Error::Failed);
        return {};
    }
    qint64 searchedTo = 0; // offset from the buffer start up to which no delimiter begins
    for (;;) {
        const QByteArrayView buffered(m_buffer.constData() + m_bufferStart, m_bufferEnd - m_bufferStart);
        const qsizetype at = buffered.indexOf(delimiter, searchedTo);
        if (at >= 0 && at + delimiter.size() <= maxSize) {
            const qint64 length = at + delimiter.size();
            QByteArray line(m_buffer.constData() + m_bufferStart, length);
            m_bufferStart += length;
            if (m_bufferStart == m_bufferEnd)
                m_bufferStart = m_bufferEnd = 0;
            return line;
        }
        // Either the delimiter ends past the limit, such as 2 bytes at offset 9 with a limit of
        // 10, or maxSize bytes hold none. Stopping here also ensures that fillBuffer has room.
        if (at >= 0 || buffered.size() >= maxSize) {
            fail(Error::TooLong);
            return {};
        }
        // A delimiter may be split between two fills, so its possible beginning is searched again:
        // with 10 bytes buffered and a 4-byte delimiter the search resumes at 7. The offset counts
        // from m_bufferStart and stays valid when fillBuffer moves the bytes.
        searchedTo = std::max<qint64>(0, buffered.size() - delimiter.size() + 1);
        if (!fillBuffer(deadline))
            return {};
    }
}

// The flag is set before the wake-up, so a woken thread finds it. Nothing here reads the eventfd
// back, so it stays readable and later waits end at once too. The descriptor stays open, as a
// running call may still be using it.
void TcpStream::shutdown()
{
    m_cancelled = true;
    if (m_wakeFd >= 0) {
        const eventfd_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    }
    const int fd = m_fd.load();
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

void TcpStream::close()
{
    // Before the lock, as a running call holds it and would otherwise keep close waiting until its
    // time-out.
    shutdown();
    std::lock_guard operation(m_operation);
    // Done under the lock, so no running call is left with a descriptor number that the system may
    // hand out again.
    const int fd = m_fd.exchange(-1);
    if (fd >= 0)
        ::close(fd);
    m_bufferStart = m_bufferEnd = 0;
}

// Reflects the local state: when the peer closes, this stays true until shutdown or close is
// called here, and a read reports Closed.
bool TcpStream::isConnected() const { return m_fd.load() >= 0 && !m_cancelled.load(); }

QString TcpStream::errorName(Error error)
{
    switch (error) {
    case Error::None: return QStringLiteral("no error");
    case Error::HostNotFound: return QStringLiteral("host not found");
    case Error::Refused: return QStringLiteral("connection refused");
    case Error::TimedOut: return QStringLiteral("timed out");
    case Error::Closed: return QStringLiteral("the peer closed the stream");
    case Error::Reset: return QStringLiteral("connection reset");
    case Error::Cancelled: return QStringLiteral("cancelled");
    case Error::TooLong: return QStringLiteral("no delimiter within the limit");
    case Error::Failed: break;
    }
    return QStringLiteral("socket failure");
}

// Adds the system's own text when an errno value was recorded, as in "connection reset: " followed
// by the message for ECONNRESET.
QString TcpStream::errorText() const
{
    const int osError = m_osError.load();
    if (osError == 0)
        return errorName(error());
    return errorName(error()) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(osError));
}

} // namespace Corvane::Platform
