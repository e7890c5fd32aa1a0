#pragma once

#include "platform/net/HttpTypes.h"

#include <qcoro/qcorotask.h>

namespace Corvane::Platform {

// The app's HTTP client over libcurl: http and https only (redirects included), at most
// maxRedirects redirects, connect and total time-outs, a body size cap, TLS peer and host
// verification always on. Each running call has a transfer handle to itself (handles are
// kept per thread between calls), so one client may be used from any number of threads at
// once. Connections, TLS sessions and DNS answers are shared by all transfers of the process.
class HttpClient {
public:
    // A client with the settings of the current platform services.
    HttpClient();
    explicit HttpClient(HttpClientSettings settings);

    const HttpClientSettings& settings() const { return m_settings; }

    // Blocks until the transfer ends; meant for pool threads.
    HttpReply send(const HttpRequest& request) const;
    // Resumes on the caller's thread (which needs a running event loop). Where that loop
    // runs, a transfer without sink or progress callback is driven by it, on the caller's
    // thread; otherwise the transfer runs on the thread pool.
    QCoro::Task<HttpReply> sendAsync(HttpRequest request) const;

    // Settings of clients made without explicit ones: those of the current platform
    // services (PlatformServices::httpSettings).
    static HttpClientSettings defaultSettings();
    static void setDefaultSettings(const HttpClientSettings& settings);

private:
    HttpClientSettings m_settings;
};

} // namespace Corvane::Platform
