#pragma once

#include "api/requests/DefaultHttpConnector.h"

namespace Corvane::Api::Requests {

// The sender of the current app services; never fails outward with a std::exception: an error on
// the way becomes a reply that did not complete, with the error's text.
class ForegroundFactoryConnector {
public:
    ForegroundFactoryConnector() = delete;

    static QCoro::Task<Platform::HttpReply> SendGetRequest(QString url, QString hostName,
                                                           RequestSigning signing = RequestSigning::Signed);
    static QCoro::Task<Platform::HttpReply> SendPostRequest(QString url, QString data, QString hostName,
                                                            RequestSigning signing = RequestSigning::Signed);

private:
    static DefaultHttpConnector& defaultHttpConnector();
};

} // namespace Corvane::Api::Requests
