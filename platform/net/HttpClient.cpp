#include "platform/net/HttpClient.h"

#include "platform/app/PlatformServices.h"
#include "platform/async/RunOnPool.h"
#include "platform/async/ThreadResumer.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/net/CurlGlobal.h"
#include "platform/net/CurlPolicy.h"

#include <QIODevice>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>

#include <algorithm>
#include <coroutine>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Corvane::Platform {

namespace {

// One share for every transfer of the process: DNS answers, TLS sessions and open
// connections outlive a request, so the next one to the same host skips the handshakes.
std::mutex g_shareLocks[CURL_LOCK_DATA_LAST];

// Idle connections the awaiting thread's transfers keep open, over all hosts.
constexpr long kKeptConnections = 16;

void lockShare(CURL*, curl_lock_data data, curl_lock_access, void*) { g_shareLocks[data].lock(); }

void unlockShare(CURL*, curl_lock_data data, void*) { g_shareLocks[data].unlock(); }

CURLSH* sharedState()
{
    static CURLSH* const share = [] {
        CURLSH* created = curl_share_init();
        if (!created)
            return created;
        curl_share_setopt(created, CURLSHOPT_LOCKFUNC, &lockShare);
        curl_share_setopt(created, CURLSHOPT_UNLOCKFUNC, &unlockShare);
        curl_share_setopt(created, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
        curl_share_setopt(created, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        curl_share_setopt(created, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
        return created;
    }();
    return share;
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// A transfer handle kept by each thread between its transfers: making one costs a private
// multi handle with its wake-up socket pair, and freeing it closes them again. A nested
// send on the same thread (from a callback) gets a handle of its own.
class ThreadHandle {
public:
    ThreadHandle()
    {
        thread_local std::unique_ptr<CURL, EasyDeleter> kept;
        thread_local bool inUse = false;
        if (!inUse) {
            if (!kept)
                kept.reset(curl_easy_init());
            if (kept) {
                m_handle = kept.get();
                m_inUse = &inUse;
                inUse = true;
                return;
            }
        }
        m_own.reset(curl_easy_init());
        m_handle = m_own.get();
    }
    ~ThreadHandle()
    {
        if (m_inUse) {
            // Nothing of this transfer may reach the next one through the handle.
            curl_easy_reset(m_handle);
            *m_inUse = false;
        }
    }
    ThreadHandle(const ThreadHandle&) = delete;
    ThreadHandle& operator=(const ThreadHandle&) = delete;

    CURL* get() const { return m_handle; }

private:
    CURL* m_handle = nullptr;
    bool* m_inUse = nullptr;
    std::unique_ptr<CURL, EasyDeleter> m_own;
};

// State of one running transfer, seen by the libcurl callbacks.
struct Transfer {
    const HttpRequest& request;
    HttpReply& reply;
    qint64 cap = 0;
    qint64 received = 0;
    bool capExceeded = false;
    bool sinkFailed = false;
    bool cancelled = false;
    // What the handle points to until the transfer ends.
    QByteArray url;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::unique_ptr<curl_slist, ListDeleter> resolveList;
    std::unique_ptr<curl_slist, ListDeleter> headerList;
};

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t length = size * count;
    const CurlPolicy::HeaderLine header = CurlPolicy::parseHeader(data, length);
    if (header.statusLine) {
        // A new answer (after a redirect or a 100 Continue): forget the headers of the last one.
        transfer->reply.headers.clear();
        return length;
    }
    if (!header.name.isEmpty())
        transfer->reply.headers.append({header.name, header.value});
    return length;
}

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t length = size * count;
    if (transfer->received + qint64(length) > transfer->cap) {
        transfer->capExceeded = true;
        return 0;
    }
    transfer->received += qint64(length);
    if (transfer->request.sink) {
        if (transfer->request.sink->write(data, qint64(length)) != qint64(length)) {
            transfer->sinkFailed = true;
            return 0;
        }
    } else {
        transfer->reply.body.append(data, qsizetype(length));
    }
    return length;
}

int onProgress(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t)
{
    auto* transfer = static_cast<Transfer*>(user);
    if (transfer->request.cancellation.stop_requested()) {
        transfer->cancelled = true;
        return 1;
    }
    if (transfer->request.progress && !transfer->request.progress(qint64(downloaded), qint64(downloadTotal))) {
        transfer->cancelled = true;
        return 1;
    }
    return 0;
}

HttpErrorKind kindOf(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return HttpErrorKind::TimedOut;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpErrorKind::ConnectFailed;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED: return HttpErrorKind::TlsFailed;
    case CURLE_FILESIZE_EXCEEDED: return HttpErrorKind::TooLarge;
    case CURLE_UNSUPPORTED_PROTOCOL: return HttpErrorKind::RefusedScheme;
    default: return HttpErrorKind::Other;
    }
}

QString curlErrorText(CURLcode code, const char* detail)
{
    const QString text = QString::fromUtf8(detail);
    return text.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : text;
}

} // namespace

QByteArray HttpReply::header(const QByteArray& name) const
{
    QByteArray value;
    for (const auto& [key, headerValue] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            value = headerValue;
    }
    return value;
}

// libcurl (and OpenSSL under it) is set up by the thread that makes the first client,
// normally the main thread, whose state OpenSSL frees at exit.
HttpClient::HttpClient() : m_settings(defaultSettings()) { initCurlGlobal(); }

HttpClient::HttpClient(HttpClientSettings settings) : m_settings(std::move(settings)) { initCurlGlobal(); }

HttpClientSettings HttpClient::defaultSettings() { return PlatformServices::current().httpSettings(); }

void HttpClient::setDefaultSettings(const HttpClientSettings& settings)
{
    PlatformServices::current().setHttpSettings(settings);
}

namespace {

// Fills the reply when the request must not start at all.
bool refusedBeforeStart(const HttpRequest& request, HttpReply& reply)
{
    const QString scheme = request.url.scheme().toLower();
    if (!request.url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        reply.error = QStringLiteral("Refused address: only http and https are allowed");
        reply.errorKind = HttpErrorKind::RefusedScheme;
        return true;
    }
    if (request.cancellation.stop_requested()) {
        reply.error = QStringLiteral("Transfer cancelled");
        reply.errorKind = HttpErrorKind::Cancelled;
        return true;
    }
    return false;
}

// Sets the handle up for the transfer; false (with the reply filled) when that failed.
bool configure(CURL* handle, Transfer& transfer, const HttpClientSettings& settings)
{
    const HttpRequest& request = transfer.request;
    HttpReply& reply = transfer.reply;
    transfer.cap = request.maxBodyBytes.value_or(settings.maxBodyBytes);
    transfer.url = request.encodedUrl.isEmpty() ? request.url.toEncoded() : request.encodedUrl;

    curl_easy_setopt(handle, CURLOPT_URL, transfer.url.constData());
    if (!request.encodedUrl.isEmpty())
        curl_easy_setopt(handle, CURLOPT_PATH_AS_IS, 1L);
    if (CURLSH* share = sharedState())
        curl_easy_setopt(handle, CURLOPT_SHARE, share);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    CurlPolicy::apply(handle, settings);
    if (request.method != HttpMethod::Head) // a HEAD answer announces a length it never sends
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(transfer.cap));
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    if (request.progress || request.cancellation.stop_possible()) {
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    }

    switch (request.method) {
    case HttpMethod::Get: curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L); break;
    case HttpMethod::Head: curl_easy_setopt(handle, CURLOPT_NOBODY, 1L); break;
    case HttpMethod::Post:
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.constData());
        break;
    }

    for (const QString& entry : settings.resolveOverrides) {
        curl_slist* extended = curl_slist_append(transfer.resolveList.get(), entry.toUtf8().constData());
        if (!extended) {
            reply.error = QStringLiteral("Could not build the resolve list");
            reply.errorKind = HttpErrorKind::Other;
            return false;
        }
        transfer.resolveList.release();
        transfer.resolveList.reset(extended);
    }
    if (transfer.resolveList)
        curl_easy_setopt(handle, CURLOPT_RESOLVE, transfer.resolveList.get());

    for (const auto& [name, value] : request.headers) {
        const QByteArray line = value.isEmpty() ? name + ';' : name + ": " + value;
        curl_slist* extended = curl_slist_append(transfer.headerList.get(), line.constData());
        if (!extended) {
            reply.error = QStringLiteral("Could not build the request headers");
            reply.errorKind = HttpErrorKind::Other;
            return false;
        }
        transfer.headerList.release();
        transfer.headerList.reset(extended);
    }
    if (transfer.headerList)
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, transfer.headerList.get());
    return true;
}

// Fills the reply from the ended transfer.
void conclude(CURL* handle, CURLcode code, Transfer& transfer)
{
    HttpReply& reply = transfer.reply;
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    reply.status = int(status);

    if (code != CURLE_OK) {
        if (transfer.capExceeded || code == CURLE_FILESIZE_EXCEEDED) {
            reply.error = QStringLiteral("Answer larger than %1 bytes").arg(transfer.cap);
            reply.errorKind = HttpErrorKind::TooLarge;
        } else if (transfer.sinkFailed) {
            reply.error = QStringLiteral("Could not write the answer: %1").arg(transfer.request.sink->errorString());
            reply.errorKind = HttpErrorKind::Other;
        } else if (transfer.cancelled) {
            reply.error = QStringLiteral("Transfer cancelled");
            reply.errorKind = HttpErrorKind::Cancelled;
        } else {
            reply.error = curlErrorText(code, transfer.errorBuffer);
            reply.errorKind = kindOf(code);
        }
    } else if (reply.status < 200 || reply.status >= 300) {
        reply.errorKind = HttpErrorKind::HttpStatus;
    }
}

} // namespace

HttpReply HttpClient::send(const HttpRequest& request) const
{
    HttpReply reply;
    if (refusedBeforeStart(request, reply))
        return reply;
    const ThreadHandle easy;
    CURL* const handle = easy.get();
    if (!handle) {
        reply.error = QStringLiteral("Could not create a transfer");
        reply.errorKind = HttpErrorKind::Other;
        return reply;
    }
    Transfer transfer{request, reply};
    if (configure(handle, transfer, m_settings))
        conclude(handle, curl_easy_perform(handle), transfer);
    return reply;
}

namespace {

class LoopTransfer;

// Runs the transfers awaited on a thread with an event loop on that very thread, through
// libcurl's multi interface: the loop itself watches the transfer's socket and time-outs, so
// the awaiting coroutine gets its answer without a hand-off to another thread and back.
//
// Threading: one per thread, made and used on that thread only; cancel() may be posted to it.
class LoopDriver : public QObject {
public:
    static LoopDriver* forThisThread()
    {
        thread_local std::unique_ptr<LoopDriver> driver;
        if (!driver)
            driver.reset(new LoopDriver);
        return driver->m_multi ? driver.get() : nullptr;
    }

    ~LoopDriver() override;

    // Adds the configured transfer; false when libcurl did not take it.
    bool start(LoopTransfer* transfer, CURL* handle);
    // Posted by a cancelled token: ends the transfer if it still runs.
    void cancel(quint64 id);
    // Drops a transfer whose awaiting coroutine is destroyed before it ended.
    void abandon(LoopTransfer* transfer);
    quint64 nextId() { return ++m_lastId; }
    // Lets libcurl do what is due now.
    void advance() { act(CURL_SOCKET_TIMEOUT, 0); }

    // A reset handle for a new transfer, kept from an earlier one when there is one.
    CURL* takeHandle();

private:
    struct Watch {
        QSocketNotifier* read = nullptr;
        QSocketNotifier* write = nullptr;
    };

    LoopDriver();

    static int onSocket(CURL*, curl_socket_t socket, int what, void* user, void*);
    static int onTimer(CURLM*, long timeoutMs, void* user);
    void watch(QSocketNotifier*& notifier, curl_socket_t socket, QSocketNotifier::Type type, bool wanted, int event);
    void act(curl_socket_t socket, int events);
    void finish(LoopTransfer* transfer, CURLcode code);
    void giveBack(CURL* handle);

    CURLM* m_multi = nullptr;
    QTimer m_timer;
    // Notifiers stay once made (disabled while libcurl does not want the socket), so a
    // descriptor that comes back reuses them.
    std::unordered_map<curl_socket_t, Watch> m_watches;
    std::unordered_map<quint64, LoopTransfer*> m_running;
    std::vector<std::unique_ptr<CURL, EasyDeleter>> m_spare;
    quint64 m_lastId = 0;
};

// The awaitable of one transfer on the awaiting thread's loop. It lives in the awaiting
// coroutine's frame until it resumes, so the transfer's state can stay in it.
class LoopTransfer {
public:
    LoopTransfer(LoopDriver* driver, HttpRequest request, HttpClientSettings settings)
        : m_driver(driver), m_request(std::move(request)), m_settings(std::move(settings))
    {
    }
    ~LoopTransfer();
    LoopTransfer(const LoopTransfer&) = delete;
    LoopTransfer& operator=(const LoopTransfer&) = delete;

    bool await_ready() const noexcept { return false; }

    bool await_suspend(std::coroutine_handle<> awaiting)
    {
        CURL* const handle = m_driver->takeHandle();
        if (!handle) {
            m_reply.error = QStringLiteral("Could not create a transfer");
            m_reply.errorKind = HttpErrorKind::Other;
            return false;
        }
        m_handle = handle;
        m_id = m_driver->nextId();
        m_awaiting = awaiting;
        m_resumer = ThreadResumer::current();
        if (!configure(handle, m_transfer, m_settings) || !m_driver->start(this, handle)) {
            if (m_reply.error.isEmpty()) {
                m_reply.error = QStringLiteral("Could not start the transfer");
                m_reply.errorKind = HttpErrorKind::Other;
            }
            curl_easy_cleanup(handle);
            m_handle = nullptr;
            return false;
        }
        // The first step (a request on a kept connection goes out in it) now rather than on
        // the loop's next turn; the coroutine resumes from the loop in any case.
        m_driver->advance();
        if (m_request.cancellation.stop_possible()) {
            // Runs on the cancelling thread (at once when it already was): hand the abort over.
            m_onCancel.emplace(m_request.cancellation, [driver = m_driver, id = m_id] {
                QMetaObject::invokeMethod(
                    driver, [driver, id] { driver->cancel(id); }, Qt::QueuedConnection);
            });
        }
        return true;
    }

    HttpReply await_resume() { return std::move(m_reply); }

    // What co_await takes: the transfer itself must not be copied or moved once it runs.
    struct Awaiter {
        LoopTransfer* transfer;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(std::coroutine_handle<> awaiting) { return transfer->await_suspend(awaiting); }
        HttpReply await_resume() { return transfer->await_resume(); }
    };

private:
    friend class LoopDriver;

    LoopDriver* m_driver;
    HttpRequest m_request;
    HttpClientSettings m_settings;
    HttpReply m_reply;
    Transfer m_transfer{m_request, m_reply};
    CURL* m_handle = nullptr;
    quint64 m_id = 0;
    std::coroutine_handle<> m_awaiting;
    ThreadResumer m_resumer;
    std::optional<std::stop_callback<std::function<void()>>> m_onCancel;
};

LoopTransfer::~LoopTransfer()
{
    if (m_handle && m_id != 0)
        m_driver->abandon(this);
}

LoopDriver::LoopDriver() : m_multi(curl_multi_init())
{
    if (!m_multi)
        return;
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &LoopDriver::onSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &LoopDriver::onTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
    // Without a limit of its own the multi keeps four idle connections per transfer it holds,
    // so with one transfer at a time a fifth host (geo-IP, discovery and three API servers in
    // a session start) pushes the oldest connection out and no connection is ever reused.
    curl_multi_setopt(m_multi, CURLMOPT_MAXCONNECTS, kKeptConnections);
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
}

LoopDriver::~LoopDriver()
{
    // Only at the thread's end; a coroutine still waiting then stays suspended.
    for (const auto& [id, transfer] : m_running)
        curl_multi_remove_handle(m_multi, transfer->m_handle);
    m_spare.clear();
    if (m_multi)
        curl_multi_cleanup(m_multi);
}

CURL* LoopDriver::takeHandle()
{
    if (m_spare.empty())
        return curl_easy_init();
    CURL* const handle = m_spare.back().release();
    m_spare.pop_back();
    return handle;
}

void LoopDriver::giveBack(CURL* handle)
{
    constexpr size_t kKept = 4;
    std::unique_ptr<CURL, EasyDeleter> owned(handle);
    if (m_spare.size() >= kKept)
        return;
    curl_easy_reset(handle);
    m_spare.push_back(std::move(owned));
}

bool LoopDriver::start(LoopTransfer* transfer, CURL* handle)
{
    curl_easy_setopt(handle, CURLOPT_PRIVATE, transfer);
    if (curl_multi_add_handle(m_multi, handle) != CURLM_OK)
        return false;
    m_running.emplace(transfer->m_id, transfer);
    return true;
}

void LoopDriver::cancel(quint64 id)
{
    const auto found = m_running.find(id);
    if (found == m_running.end())
        return;
    found->second->m_transfer.cancelled = true;
    finish(found->second, CURLE_ABORTED_BY_CALLBACK);
}

void LoopDriver::abandon(LoopTransfer* transfer)
{
    if (!m_running.erase(transfer->m_id))
        return;
    curl_multi_remove_handle(m_multi, transfer->m_handle);
    curl_easy_cleanup(transfer->m_handle);
    transfer->m_handle = nullptr;
}

int LoopDriver::onSocket(CURL*, curl_socket_t socket, int what, void* user, void*)
{
    auto* self = static_cast<LoopDriver*>(user);
    Watch& watch = self->m_watches[socket];
    const bool remove = what == CURL_POLL_REMOVE;
    self->watch(watch.read, socket, QSocketNotifier::Read, !remove && (what & CURL_POLL_IN), CURL_CSELECT_IN);
    self->watch(watch.write, socket, QSocketNotifier::Write, !remove && (what & CURL_POLL_OUT), CURL_CSELECT_OUT);
    return 0;
}

int LoopDriver::onTimer(CURLM*, long timeoutMs, void* user)
{
    auto* self = static_cast<LoopDriver*>(user);
    // Never acted on from inside libcurl: a zero time-out runs on the loop's next turn.
    if (timeoutMs < 0)
        self->m_timer.stop();
    else
        self->m_timer.start(int(std::min<long>(timeoutMs, std::numeric_limits<int>::max())));
    return 0;
}

void LoopDriver::watch(QSocketNotifier*& notifier, curl_socket_t socket, QSocketNotifier::Type type, bool wanted,
                       int event)
{
    if (!notifier) {
        if (!wanted)
            return;
        notifier = new QSocketNotifier(socket, type, this);
        QObject::connect(notifier, &QSocketNotifier::activated, this, [this, socket, event] { act(socket, event); });
    }
    notifier->setEnabled(wanted);
}

void LoopDriver::act(curl_socket_t socket, int events)
{
    int running = 0;
    curl_multi_socket_action(m_multi, socket, events, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        LoopTransfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (transfer)
            finish(transfer, message->data.result);
    }
}

void LoopDriver::finish(LoopTransfer* transfer, CURLcode code)
{
    CURL* const handle = transfer->m_handle;
    curl_multi_remove_handle(m_multi, handle);
    m_running.erase(transfer->m_id);
    conclude(handle, code, transfer->m_transfer);
    transfer->m_handle = nullptr;
    giveBack(handle);
    // Waits for a cancel callback running on another thread; it only posts.
    transfer->m_onCancel.reset();
    // Queued like every other resumption, never from inside libcurl's call.
    const std::coroutine_handle<> awaiting = transfer->m_awaiting;
    if (!transfer->m_resumer.post([awaiting] { awaiting.resume(); }))
        diagnosticLog(QStringLiteral("The thread awaiting a transfer is gone; its coroutine stays suspended"));
}

} // namespace

QCoro::Task<HttpReply> HttpClient::sendAsync(HttpRequest request) const
{
    // A transfer whose callbacks may do work of their own (a sink, a progress callback) stays
    // off the awaiting thread, and so does one awaited where no event loop runs.
    LoopDriver* const driver = !request.sink && !request.progress && ThreadResumer::current().hasEventLoop()
        ? LoopDriver::forThisThread()
        : nullptr;
    if (driver) {
        HttpReply refused;
        if (refusedBeforeStart(request, refused))
            co_return refused;
        LoopTransfer transfer(driver, std::move(request), m_settings);
        co_return co_await LoopTransfer::Awaiter{&transfer};
    }
    // The pool task holds its own copy of the client and the request.
    auto job = [client = HttpClient(m_settings), request = std::move(request)] { return client.send(request); };
    co_return co_await runOnPool(job);
}

} // namespace Corvane::Platform
