#pragma once

#include "platform/net/DownloadTypes.h"
#include "platform/net/HttpTypes.h"
#include "platform/storage/StorageRoots.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Corvane::Platform {

class Clock;
class DownloadService;

// The platform's process-wide services in one object: the settings of the HTTP clients made
// without settings of their own, the background download service, the clock and the storage
// roots. main() makes one (the app's services own it), a test one per test case. The static
// names (HttpClient::defaultSettings, DownloadService::shared, Clock::current, AppFolders)
// reach the newest one alive; while none is, they reach a process default, whose download
// service ends as a step of the process lifetime.
//
// Threading: make and destroy it on the main thread, once nothing uses it any more; every
// other function from any thread.
class PlatformServices {
public:
    explicit PlatformServices(HttpClientSettings http = {}, DownloadServiceSettings downloads = {},
                              StorageRoots storage = {});
    // Ends the threads of its download service; the one made before it is current again.
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    HttpClientSettings httpSettings() const;
    void setHttpSettings(const HttpClientSettings& settings);

    // Made on first use with the download settings given to the constructor.
    std::shared_ptr<DownloadService> downloads();
    // Replaces the service; the one before ends its threads once nobody holds it.
    void setDownloads(std::shared_ptr<DownloadService> service);

    // The system clock unless one was set.
    const Clock& clock() const;
    // nullptr restores the system clock; the caller keeps ownership and must outlive its use.
    void setClock(const Clock* clock);

    StorageRoots storageRoots() const;

    // The newest one alive, or the process default.
    static PlatformServices& current();

private:
    struct ProcessDefault {};
    explicit PlatformServices(ProcessDefault);

    void endDownloadsAtShutdown();

    const bool m_processDefault;
    std::mutex m_downloadsMaking;
    mutable std::mutex m_mutex;
    HttpClientSettings m_http;
    const DownloadServiceSettings m_downloadSettings;
    const StorageRoots m_storage;
    std::shared_ptr<DownloadService> m_downloads;
    std::once_flag m_shutdownStep;
    std::atomic<const Clock*> m_clock{nullptr};
};

} // namespace Corvane::Platform
