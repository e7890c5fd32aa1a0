#include "api/requests/ForegroundFactoryConnector.h"

#include <exception>

namespace Corvane::Api::Requests {

DefaultHttpConnector& ForegroundFactoryConnector::defaultHttpConnector()
{
    static DefaultHttpConnector connector;
    return connector;
}

QCoro::Task<std::optional<Platform::HttpReply>>
ForegroundFactoryConnector::SendGetRequest(QString url, QString hostName, RequestSigning signing)
{
    try {
        co_return co_await defaultHttpConnector().SendGetRequest(std::move(url), std::move(hostName), signing);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<Platform::HttpReply>>
ForegroundFactoryConnector::SendPostRequest(QString url, QString data, QString hostName, RequestSigning signing)
{
    try {
        co_return co_await defaultHttpConnector().SendPostRequest(std::move(url), std::move(data), std::move(hostName),
                                                                  signing);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

} // namespace Corvane::Api::Requests
