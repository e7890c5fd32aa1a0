/*
 * Makes a request of the app's HTTP client look like a QNetworkReply. The constructor translates
 * the Qt request and start() sends it in a detached coroutine; the answer, a refusal or an abort
 * then goes through complete(), which fills in the reply and emits the signals Qt classes wait
 * for. The body is held in memory and handed out by readData(), with m_read marking how far the
 * reader has come. m_cancel links abort() and the destructor to the running transfer.
 */
#include "platform/auth/HttpClientNetworkReply.h"

#include "platform/async/FireAndForget.h"
#include "platform/net/HttpClient.h"

#include <QPointer>

#include <cstring>

namespace Corvane::Platform {

namespace {

QNetworkReply::NetworkError errorOf(const HttpReply& reply)
{
    switch (reply.errorKind) {
    case HttpErrorKind::None: return QNetworkReply::NoError;
    case HttpErrorKind::TimedOut: return QNetworkReply::TimeoutError;
    case HttpErrorKind::ConnectFailed: return QNetworkReply::ConnectionRefusedError;
    case HttpErrorKind::TlsFailed: return QNetworkReply::SslHandshakeFailedError;
    case HttpErrorKind::Cancelled: return QNetworkReply::OperationCanceledError;
    case HttpErrorKind::RefusedScheme: return QNetworkReply::ProtocolUnknownError;
    case HttpErrorKind::HttpStatus:
        // An answer with an error status is still an error to Qt: 503 becomes InternalServerError,
        // 404 becomes ProtocolInvalidOperationError.
        return reply.status >= 500 ? QNetworkReply::InternalServerError : QNetworkReply::ProtocolInvalidOperationError;
    case HttpErrorKind::TooLarge:
    case HttpErrorKind::Other: break;
    }
    return QNetworkReply::UnknownNetworkError;
}

} // namespace

HttpClientNetworkReply::HttpClientNetworkReply(QNetworkAccessManager::Operation operation,
                                               const QNetworkRequest& request, QByteArray body, QObject* parent)
    : QNetworkReply(parent)
{
    setRequest(request);
    setUrl(request.url());
    setOperation(operation);
    // QIODevice refuses reads on a device that is not open, so the reply is opened before any data
    // exists.
    open(QIODevice::ReadOnly);

    HttpRequest out;
    out.url = request.url();
    out.method = operation == QNetworkAccessManager::PostOperation ? HttpMethod::Post
        : operation == QNetworkAccessManager::HeadOperation        ? HttpMethod::Head
                                                                   : HttpMethod::Get;
    for (const QByteArray& name : request.rawHeaderList())
        out.headers.append({name, request.rawHeader(name)});
    out.body = std::move(body);
    out.cancellation = m_cancel.get_token();
    if (operation != QNetworkAccessManager::GetOperation && operation != QNetworkAccessManager::PostOperation
        && operation != QNetworkAccessManager::HeadOperation) {
        HttpReply refused;
        refused.error = QStringLiteral("only GET, POST and HEAD are sent");
        refused.errorKind = HttpErrorKind::Other;
        // Queued because the caller has no pointer to this reply yet and could not have connected
        // to its signals.
        QMetaObject::invokeMethod(this, [this, refused] { complete(refused); }, Qt::QueuedConnection);
        return;
    }
    start(std::move(out));
}

HttpClientNetworkReply::~HttpClientNetworkReply() { m_cancel.request_stop(); }

void HttpClientNetworkReply::start(HttpRequest request)
{
    // The coroutine can outlive the reply. A deleted reply leaves this pointer null, and the late
    // answer is dropped.
    QPointer<HttpClientNetworkReply> self = this;
    fireAndForget(
        [self, request = std::move(request)]() -> QCoro::Task<> {
            const HttpReply reply = co_await HttpClient().sendAsync(request);
            // abort() may have finished the reply during the wait; a second complete() would emit
            // finished() again.
            if (self && !self->isFinished())
                self->complete(reply);
        },
        QStringLiteral("token exchange"));
}

void HttpClientNetworkReply::abort()
{
    if (isFinished())
        return;
    // The stop only asks the transfer to end, so the reply is completed here without waiting for
    // it.
    m_cancel.request_stop();
    HttpReply cancelled;
    cancelled.error = QStringLiteral("cancelled");
    cancelled.errorKind = HttpErrorKind::Cancelled;
    complete(cancelled);
}

qint64 HttpClientNetworkReply::bytesAvailable() const
{
    // The base class counts bytes QIODevice has buffered but not yet handed out. With a 300-byte
    // body, 100 bytes taken by readData() and 20 of those still buffered, the sum is 200 + 20 =
    // 220.
    return m_body.size() - m_read + QNetworkReply::bytesAvailable();
}

qint64 HttpClientNetworkReply::readData(char* data, qint64 maxSize)
{
    const qint64 count = qMin(maxSize, m_body.size() - m_read);
    // 0 means nothing yet, -1 means the end. Before complete() the body is empty and a reader must
    // keep waiting; afterwards an exhausted body is final.
    if (count <= 0)
        return isFinished() ? -1 : 0;
    std::memcpy(data, m_body.constData() + m_read, size_t(count));
    m_read += count;
    return count;
}

void HttpClientNetworkReply::complete(const HttpReply& reply)
{
    if (reply.status > 0)
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, reply.status);
    for (const auto& [name, value] : reply.headers)
        setRawHeader(name, value);
    // The body is kept for error statuses too, so a reader can still see what the server said.
    m_body = reply.body;
    const NetworkError error = errorOf(reply);
    if (error != NoError)
        setError(error, reply.error.isEmpty() ? QStringLiteral("HTTP status %1").arg(reply.status) : reply.error);
    // Set before the signals, so a slot that reads to the end gets -1 and one that calls abort()
    // returns without effect.
    setFinished(true);
    Q_EMIT metaDataChanged();
    if (error != NoError)
        Q_EMIT errorOccurred(error);
    if (!m_body.isEmpty())
        Q_EMIT readyRead();
    Q_EMIT finished();
}

} // namespace Corvane::Platform
