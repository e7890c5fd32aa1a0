#pragma once

#include "platform/net/HttpTypes.h"

#include <qcoro/qcorotask.h>

namespace Corvane::Platform {

// The app's HTTP client over libcurl: http and https only (redirects included), at most
// maxRedirects redirects, connect and total time-outs, a body size cap, TLS peer and host
// verification always on. Each call uses its own transfer handle, so one client may be
// used from any number of threads at once.
class HttpClient {
public:
    // A client with the process-wide settings.
    HttpClient();
    explicit HttpClient(HttpClientSettings settings);

    const HttpClientSettings& settings() const { return m_settings; }

    // Blocks until the transfer ends; meant for pool threads.
    HttpReply send(const HttpRequest& request) const;
    // Runs the transfer on the thread pool and resumes on the caller's thread
    // (which needs a running event loop).
    QCoro::Task<HttpReply> sendAsync(HttpRequest request) const;

    // Settings of clients made without explicit ones; tests install short
    // time-outs or a CA file here.
    static HttpClientSettings defaultSettings();
    static void setDefaultSettings(const HttpClientSettings& settings);

private:
    HttpClientSettings m_settings;
};

} // namespace Corvane::Platform
