#pragma once

#include "api/requests/DefaultHttpConnector.h"

namespace Corvane::Api::Requests {

// The one sender of the process; never fails outward: an answer or none.
class ForegroundFactoryConnector {
public:
    ForegroundFactoryConnector() = delete;

    static QCoro::Task<std::optional<Platform::HttpReply>>
    SendGetRequest(QString url, QString hostName, RequestSigning signing = RequestSigning::Signed);
    static QCoro::Task<std::optional<Platform::HttpReply>>
    SendPostRequest(QString url, QString data, QString hostName, RequestSigning signing = RequestSigning::Signed);

private:
    static DefaultHttpConnector& defaultHttpConnector();
};

} // namespace Corvane::Api::Requests
