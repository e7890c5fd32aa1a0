#pragma once

#include <QString>

namespace Corvane::Api::Requests {

// The outcome of one request; a new one is the empty response (no answer came back).
class HttpResponse {
public:
    bool IsOkay = false;
    bool IsRediscoveryNeeded = false;
    QString JsonData = QStringLiteral("");
    qint32 HttpStatus = 0;
};

} // namespace Corvane::Api::Requests
