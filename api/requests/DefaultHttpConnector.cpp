/*
 * Builds one GET or POST, signs it if asked and hands it to an HttpClient. Both public senders
 * lead to send, which encodes the address once, adds the headers, and takes fresh client settings
 * for the transfer. An address that cannot be parsed or signed ends early with a reply from
 * notSent, so nothing reaches the network. The signing headers share state between requests and
 * are therefore produced under a mutex.
 */
#include "api/requests/DefaultHttpConnector.h"

#include "api/requests/RequestTarget.h"
#include "platform/app/PlatformServices.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/SettingsContainer.h"

#include <QUrl>

namespace Corvane::Api::Requests {

namespace {

Platform::HttpReply notSent(const QString& why, Platform::HttpErrorKind kind)
{
    Platform::HttpReply reply;
    reply.error = why;
    reply.errorKind = kind;
    return reply;
}

// "15000" gives 15000, while "0", "-5" and "10s" give the fallback, so a bad setting cannot switch
// the time-out off.
int timeoutSetting(const QString& key, int fallback)
{
    bool ok = false;
    const int value = Platform::SettingsContainer::local().text(key).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

// requestHeaders is built from cryptografyWorker, which must therefore stay declared before it in
// the class.
DefaultHttpConnector::DefaultHttpConnector(Platform::PlatformServices* platform)
    : platformServices(platform), cryptografyWorker(std::make_shared<const Common::CryptografyWorker>()),
      requestHeaders(cryptografyWorker)
{
}

QCoro::Task<Platform::HttpReply> DefaultHttpConnector::SendGetRequest(QString url, QString hostName,
                                                                      RequestSigning signing)
{
    co_return co_await send(Platform::HttpMethod::Get, std::move(url), QString(), std::move(hostName), signing);
}

QCoro::Task<Platform::HttpReply> DefaultHttpConnector::SendPostRequest(QString url, QString data, QString hostName,
                                                                       RequestSigning signing)
{
    co_return co_await send(Platform::HttpMethod::Post, std::move(url), std::move(data), std::move(hostName), signing);
}

Platform::HttpClientSettings DefaultHttpConnector::ClientSettings() const
{
    Platform::HttpClientSettings settings =
        (platformServices ? *platformServices : Platform::PlatformServices::current()).httpSettings();
    // No request may hold the request slot for long: a silent server ends as a failure.
    settings.connectTimeoutMs = timeoutSetting(QStringLiteral("ApiConnectTimeoutMs"), 10000);
    settings.totalTimeoutMs = timeoutSetting(QStringLiteral("ApiTotalTimeoutMs"), 30000);
    return settings;
}

QCoro::Task<Platform::HttpReply> DefaultHttpConnector::send(Platform::HttpMethod method, QString url, QString data,
                                                            QString hostName, RequestSigning signing)
{
    // What is signed is what goes out: the address after its one encoding step, sent as is.
    const QByteArray target = RequestTarget::Encode(url);
    Platform::HttpRequest request;
    request.method = method;
    request.url = QUrl::fromEncoded(target);
    if (!request.url.isValid())
        co_return notSent(QStringLiteral("The address cannot be parsed"), Platform::HttpErrorKind::RefusedScheme);
    request.encodedUrl = target;

    request.headers.append({QByteArrayLiteral("Host"), hostName.toUtf8()});
    if (signing == RequestSigning::Signed) {
        // One lock spans all three calls, so another request cannot change the time stamp between
        // them. The block ends before co_await: a std::mutex must be unlocked by the thread that
        // locked it, and a coroutine may resume on another.
        std::lock_guard lock(signingMutex);
        const QString timestamp = requestHeaders.GetHeaderByName(QStringLiteral("X-QRT-Timestamp"), QString());
        const QString uid = requestHeaders.GetHeaderByName(QStringLiteral("X-QRT-UID"), QString());
        const QString authorization = requestHeaders.GetHeaderByName(QStringLiteral("Authorization"),
                                                                     QString::fromLatin1(target));
        // A null authorization ends the request here instead of sending it unsigned.
        if (authorization.isNull())
            co_return notSent(QStringLiteral("The address cannot be signed"), Platform::HttpErrorKind::Other);
        request.headers.append({QByteArrayLiteral("X-QRT-Timestamp"), timestamp.toUtf8()});
        request.headers.append({QByteArrayLiteral("X-QRT-UID"), uid.toUtf8()});
        request.headers.append({QByteArrayLiteral("Authorization"), authorization.toUtf8()});
    }
    if (method == Platform::HttpMethod::Post) {
        request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("text/plain; charset=UTF-8")});
        request.body = data.toUtf8();
    }

    // Settings are read for each request, so a changed time-out applies from the next one. The
    // client lives in the coroutine frame until the reply is there.
    const Platform::HttpClient client(ClientSettings());
    co_return co_await client.sendAsync(std::move(request));
}

} // namespace Corvane::Api::Requests
