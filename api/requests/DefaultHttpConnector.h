#pragma once

#include "api/requests/AuthorizationHeaders.h"
#include "platform/net/HttpTypes.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <mutex>

namespace Corvane::Platform {
class PlatformServices;
}

namespace Corvane::Api::Requests {

// Signed: the four headers of the maker's servers. Unsigned: only "Host", for hosts of
// third parties, which get neither the installation's id nor a signature.
enum class RequestSigning { Signed, Unsigned };

// Puts one GET or POST on the wire and yields the reply: the answer, or, when no whole answer
// came back (no connection, a broken or timed-out transfer, a URL that cannot be parsed or
// signed), a reply that did not complete, with the kind and text of the failure.
class DefaultHttpConnector {
public:
    // platform: whose HTTP settings requests start from; nullptr: the current one at each request.
    explicit DefaultHttpConnector(Platform::PlatformServices* platform = nullptr);

    QCoro::Task<Platform::HttpReply> SendGetRequest(QString url, QString hostName,
                                                    RequestSigning signing = RequestSigning::Signed);
    QCoro::Task<Platform::HttpReply> SendPostRequest(QString url, QString data, QString hostName,
                                                     RequestSigning signing = RequestSigning::Signed);

    // The client settings of the next request: those of the platform services with the
    // connect and total time-outs of the settings "ApiConnectTimeoutMs" and "ApiTotalTimeoutMs"
    // (10 s and 30 s when unset or not a positive whole number).
    Platform::HttpClientSettings ClientSettings() const;

private:
    QCoro::Task<Platform::HttpReply> send(Platform::HttpMethod method, QString url, QString data, QString hostName,
                                          RequestSigning signing);

    Platform::PlatformServices* const platformServices;
    std::shared_ptr<const Common::CryptografyWorker> cryptografyWorker;
    // The time stamp kept between the two signed values belongs to one request.
    std::mutex signingMutex;
    AuthorizationHeaders requestHeaders;
};

} // namespace Corvane::Api::Requests
