#pragma once

#include "platform/net/HttpTypes.h"

#include <QString>

namespace Corvane::Api::Requests {

// The outcome of one request; a new one is the empty response (no answer came back).
class HttpResponse {
public:
    bool IsOkay = false;
    bool IsRediscoveryNeeded = false;
    QString JsonData = QStringLiteral("");
    qint32 HttpStatus = 0;
    // Why no 2xx answer came: the transfer's failure (time-out, refused connection or
    // certificate, ...) with status 0, or HttpStatus for an answer outside 2xx. None for a
    // 2xx answer and for a request that was held back and never sent.
    Platform::HttpErrorKind ErrorKind = Platform::HttpErrorKind::None;
};

} // namespace Corvane::Api::Requests
