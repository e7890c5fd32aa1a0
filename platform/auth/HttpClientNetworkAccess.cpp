/*
 * Hands each request to a new HttpClientNetworkReply and reads the outgoing body whole first, so
 * the reply does not depend on the caller's device.
 */
#include "platform/auth/HttpClientNetworkAccess.h"

#include "platform/auth/HttpClientNetworkReply.h"

namespace Corvane::Platform {

QNetworkReply* HttpClientNetworkAccess::createRequest(Operation operation, const QNetworkRequest& request,
                                                      QIODevice* outgoingData)
{
    const QByteArray body = outgoingData ? outgoingData->readAll() : QByteArray();
    return new HttpClientNetworkReply(operation, request, body, this);
}

} // namespace Corvane::Platform
