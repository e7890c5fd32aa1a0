#pragma once

#include "platform/async/Cancellation.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QIODevice;

namespace Corvane::Platform {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

enum class HttpMethod { Get, Post, Head };

// Why a request did not give a 2xx answer; callers branch on this, the error text is for logs.
enum class HttpErrorKind {
    None, // a 2xx answer came
    TimedOut, // the connect or total time-out ran out
    ConnectFailed, // the host did not resolve or refused the connection
    TlsFailed, // the TLS handshake or the peer's verification failed
    TooLarge, // the answer body went past the cap
    Cancelled, // the request's token was cancelled or its progress callback said stop
    RefusedScheme, // not http or https, also as a redirect target
    HttpStatus, // an answer came, with a status outside 2xx (the error text stays empty)
    Other,
};

// One request. Headers go out as given; the body is sent for POST only.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    QUrl url;
    // When set, the address goes to the wire byte for byte as given (already encoded, as a
    // signed request needs), dot segments included, instead of url.toEncoded(); url still
    // has to name the scheme.
    QByteArray encodedUrl;
    HttpHeaders headers;
    QByteArray body;
    // Largest answer body accepted; the transfer is aborted beyond it. Unset: the client's cap.
    std::optional<qint64> maxBodyBytes;
    // When set, the answer body is written here (from the transfer's thread) instead of
    // into the reply; the device must be open for writing.
    QIODevice* sink = nullptr;
    // Called during the transfer with the body bytes received so far and the expected
    // total (0 when unknown); returning false aborts the transfer.
    std::function<bool(qint64 received, qint64 total)> progress;
    // Cancelling aborts the transfer within about a second (at once when it already was);
    // the reply then has kind Cancelled.
    CancellationToken cancellation;
};

struct HttpReply {
    // Status of the last answer; 0 when no answer came.
    int status = 0;
    // Header lines of the last answer, in arrival order, names as sent.
    HttpHeaders headers;
    QByteArray body;
    // Empty when the transfer completed; otherwise why it did not.
    QString error;
    HttpErrorKind errorKind = HttpErrorKind::None;

    bool completed() const { return error.isEmpty(); }
    bool isSuccess() const { return completed() && status >= 200 && status < 300; }
    // Value of the last header with this name (case-insensitive); null when absent.
    QByteArray header(const QByteArray& name) const;
};

struct HttpClientSettings {
    int connectTimeoutMs = 10000;
    int totalTimeoutMs = 60000;
    qint64 maxBodyBytes = 32 * 1024 * 1024;
    int maxRedirects = 5;
    // CA bundle that replaces the system store (tests); empty: the system store.
    QString caFile;
    // Test-only name pinning, "host:port:address" entries as libcurl's resolve list takes
    // them (e.g. "api.test.com:4443:127.0.0.1"); empty: the system resolver.
    QStringList resolveOverrides;
};

} // namespace Corvane::Platform
