#pragma once

#include "platform/net/HttpTypes.h"

#include <QByteArray>

#include <curl/curl.h>

#include <cstddef>

namespace Corvane::Platform {

// What every transfer of the app gets from libcurl, set in one place: http and https only (for
// redirects too), at most the settings' redirects, their connect and total time-outs, TLS peer
// and host verification always on, the settings' CA file; and how an answer's header lines
// are read.
class CurlPolicy {
public:
    // One header line as libcurl hands it over.
    struct HeaderLine {
        // A status line ("HTTP/1.1 206 Partial Content"): a new answer begins.
        bool statusLine = false;
        // The status of a status line; 0 when it has none.
        int status = 0;
        // A field line's name as sent and its value without surrounding blanks; an empty name
        // for anything else (the blank line that ends the header, a malformed line).
        QByteArray name;
        QByteArray value;

        bool is(const char* fieldName) const
        {
            return !name.isEmpty() && name.compare(fieldName, Qt::CaseInsensitive) == 0;
        }
    };

    static void apply(CURL* handle, const HttpClientSettings& settings);
    static HeaderLine parseHeader(const char* data, std::size_t length);
};

} // namespace Corvane::Platform
