/*
 * Passes requests to the sender of the current app services and turns exceptions into failed
 * replies.
 */
#include "api/requests/ForegroundFactoryConnector.h"

#include "api/services/AppServices.h"

#include <exception>

namespace Corvane::Api::Requests {

namespace {

// Keeps the error text non-empty, using a fixed sentence when what() is empty, and sets the kind
// to Other.
Platform::HttpReply failedOnTheWay(const std::exception& error)
{
    Platform::HttpReply reply;
    reply.error = QString::fromUtf8(error.what());
    if (reply.error.isEmpty())
        reply.error = QStringLiteral("The request failed before it was sent");
    reply.errorKind = Platform::HttpErrorKind::Other;
    return reply;
}

} // namespace

DefaultHttpConnector& ForegroundFactoryConnector::defaultHttpConnector()
{
    return AppServices::current().connector().defaultHttpConnector;
}

QCoro::Task<Platform::HttpReply> ForegroundFactoryConnector::SendGetRequest(QString url, QString hostName,
                                                                            RequestSigning signing)
{
    try {
        // The co_await has to stay inside the try: an exception from the awaited task is rethrown
        // at this point, and returning the task itself would let it pass the catch. What does not
        // derive from std::exception still goes through.
        co_return co_await defaultHttpConnector().SendGetRequest(std::move(url), std::move(hostName), signing);
    } catch (const std::exception& error) {
        co_return failedOnTheWay(error);
    }
}

QCoro::Task<Platform::HttpReply> ForegroundFactoryConnector::SendPostRequest(QString url, QString data,
                                                                             QString hostName, RequestSigning signing)
{
    try {
        co_return co_await defaultHttpConnector().SendPostRequest(std::move(url), std::move(data), std::move(hostName),
                                                                  signing);
    } catch (const std::exception& error) {
        co_return failedOnTheWay(error);
    }
}

} // namespace Corvane::Api::Requests
