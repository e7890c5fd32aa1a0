#include "platform/net/HttpClient.h"

#include "platform/async/RunOnPool.h"
#include "platform/net/CurlGlobal.h"

#include <QIODevice>

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace Corvane::Platform {

namespace {

std::mutex g_defaultsMutex;
HttpClientSettings g_defaults;

// One share for every transfer of the process: DNS answers, TLS sessions and open
// connections outlive a request, so the next one to the same host skips the handshakes.
std::mutex g_shareLocks[CURL_LOCK_DATA_LAST];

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

// State of one running transfer, seen by the libcurl callbacks.
struct Transfer {
    const HttpRequest& request;
    HttpReply& reply;
    qint64 cap = 0;
    qint64 received = 0;
    bool capExceeded = false;
    bool sinkFailed = false;
    bool cancelled = false;
};

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t length = size * count;
    const QByteArray line = QByteArray(data, qsizetype(length)).trimmed();
    if (line.startsWith("HTTP/")) {
        // A new answer (after a redirect or a 100 Continue): forget the headers of the last one.
        transfer->reply.headers.clear();
        return length;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon > 0)
        transfer->reply.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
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

HttpClientSettings HttpClient::defaultSettings()
{
    std::lock_guard lock(g_defaultsMutex);
    return g_defaults;
}

void HttpClient::setDefaultSettings(const HttpClientSettings& settings)
{
    std::lock_guard lock(g_defaultsMutex);
    g_defaults = settings;
}

HttpReply HttpClient::send(const HttpRequest& request) const
{
    HttpReply reply;
    const QString scheme = request.url.scheme().toLower();
    if (!request.url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        reply.error = QStringLiteral("Refused address: only http and https are allowed");
        reply.errorKind = HttpErrorKind::RefusedScheme;
        return reply;
    }
    if (request.cancellation.stop_requested()) {
        reply.error = QStringLiteral("Transfer cancelled");
        reply.errorKind = HttpErrorKind::Cancelled;
        return reply;
    }

    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        reply.error = QStringLiteral("Could not create a transfer");
        reply.errorKind = HttpErrorKind::Other;
        return reply;
    }
    CURL* handle = easy.get();

    Transfer transfer{request, reply};
    transfer.cap = request.maxBodyBytes.value_or(m_settings.maxBodyBytes);

    const QByteArray url = request.url.toEncoded();
    const QByteArray caFile = m_settings.caFile.toLocal8Bit();
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
    if (CURLSH* share = sharedState())
        curl_easy_setopt(handle, CURLOPT_SHARE, share);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, long(m_settings.maxRedirects));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, long(m_settings.connectTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, long(m_settings.totalTimeoutMs));
    if (request.method != HttpMethod::Head) // a HEAD answer announces a length it never sends
        curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(transfer.cap));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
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

    std::unique_ptr<curl_slist, ListDeleter> resolveList;
    for (const QString& entry : m_settings.resolveOverrides) {
        curl_slist* extended = curl_slist_append(resolveList.get(), entry.toUtf8().constData());
        if (!extended) {
            reply.error = QStringLiteral("Could not build the resolve list");
            return reply;
        }
        resolveList.release();
        resolveList.reset(extended);
    }
    if (resolveList)
        curl_easy_setopt(handle, CURLOPT_RESOLVE, resolveList.get());

    std::unique_ptr<curl_slist, ListDeleter> headerList;
    for (const auto& [name, value] : request.headers) {
        const QByteArray line = value.isEmpty() ? name + ';' : name + ": " + value;
        curl_slist* extended = curl_slist_append(headerList.get(), line.constData());
        if (!extended) {
            reply.error = QStringLiteral("Could not build the request headers");
            reply.errorKind = HttpErrorKind::Other;
            return reply;
        }
        headerList.release();
        headerList.reset(extended);
    }
    if (headerList)
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());

    const CURLcode code = curl_easy_perform(handle);

    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    reply.status = int(status);

    if (code != CURLE_OK) {
        if (transfer.capExceeded || code == CURLE_FILESIZE_EXCEEDED) {
            reply.error = QStringLiteral("Answer larger than %1 bytes").arg(transfer.cap);
            reply.errorKind = HttpErrorKind::TooLarge;
        } else if (transfer.sinkFailed) {
            reply.error = QStringLiteral("Could not write the answer: %1").arg(request.sink->errorString());
            reply.errorKind = HttpErrorKind::Other;
        } else if (transfer.cancelled) {
            reply.error = QStringLiteral("Transfer cancelled");
            reply.errorKind = HttpErrorKind::Cancelled;
        } else {
            reply.error = curlErrorText(code, errorBuffer);
            reply.errorKind = kindOf(code);
        }
    } else if (reply.status < 200 || reply.status >= 300) {
        reply.errorKind = HttpErrorKind::HttpStatus;
    }
    return reply;
}

QCoro::Task<HttpReply> HttpClient::sendAsync(HttpRequest request) const
{
    // The pool task holds its own copy of the client and the request.
    auto job = [client = HttpClient(m_settings), request = std::move(request)] { return client.send(request); };
    co_return co_await runOnPool(job);
}

} // namespace Corvane::Platform
