#include "platform/app/PlatformServices.h"

#include "platform/app/ProcessLifetime.h"
#include "platform/core/Clock.h"
#include "platform/net/DownloadService.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Corvane::Platform {

namespace {

// The living instances, oldest first; the newest is the current one.
std::mutex g_aliveMutex;
std::vector<PlatformServices*> g_alive;
std::atomic<PlatformServices*> g_current{nullptr};

} // namespace

PlatformServices::PlatformServices(HttpClientSettings http, DownloadServiceSettings downloads, StorageRoots storage)
    : m_processDefault(false), m_http(std::move(http)), m_downloadSettings(std::move(downloads)),
      m_storage(std::move(storage))
{
    std::lock_guard lock(g_aliveMutex);
    g_alive.push_back(this);
    g_current.store(this, std::memory_order_release);
}

PlatformServices::PlatformServices(ProcessDefault) : m_processDefault(true) {}

PlatformServices::~PlatformServices()
{
    {
        std::lock_guard lock(g_aliveMutex);
        g_alive.erase(std::remove(g_alive.begin(), g_alive.end(), this), g_alive.end());
        g_current.store(g_alive.empty() ? nullptr : g_alive.back(), std::memory_order_release);
    }
    std::shared_ptr<DownloadService> service;
    {
        std::lock_guard lock(m_mutex);
        service = std::exchange(m_downloads, nullptr);
    }
    if (service)
        service->Shutdown();
}

PlatformServices& PlatformServices::current()
{
    if (PlatformServices* newest = g_current.load(std::memory_order_acquire))
        return *newest;
    // Never destroyed: what it started ends as a step of the process lifetime.
    static PlatformServices* const fallback = new PlatformServices(ProcessDefault{});
    return *fallback;
}

HttpClientSettings PlatformServices::httpSettings() const
{
    std::lock_guard lock(m_mutex);
    return m_http;
}

void PlatformServices::setHttpSettings(const HttpClientSettings& settings)
{
    std::lock_guard lock(m_mutex);
    m_http = settings;
}

// The process default's transfer threads end with the process lifetime, not in an exit
// handler; an instance of main() or of a test ends them in its destructor.
void PlatformServices::endDownloadsAtShutdown()
{
    if (!m_processDefault)
        return;
    std::call_once(m_shutdownStep, [this] {
        ProcessLifetime::addShutdownStep([this] {
            std::shared_ptr<DownloadService> service;
            {
                std::lock_guard lock(m_mutex);
                service = std::exchange(m_downloads, nullptr);
            }
            if (service)
                service->Shutdown();
        });
    });
}

std::shared_ptr<DownloadService> PlatformServices::downloads()
{
    endDownloadsAtShutdown();
    // One maker at a time, outside m_mutex: a new service reads the HTTP settings.
    std::lock_guard making(m_downloadsMaking);
    {
        std::lock_guard lock(m_mutex);
        if (m_downloads)
            return m_downloads;
    }
    auto made = std::make_shared<DownloadService>(m_downloadSettings);
    std::lock_guard lock(m_mutex);
    if (!m_downloads)
        m_downloads = std::move(made);
    return m_downloads;
}

void PlatformServices::setDownloads(std::shared_ptr<DownloadService> service)
{
    endDownloadsAtShutdown();
    std::shared_ptr<DownloadService> previous;
    std::lock_guard lock(m_mutex);
    previous = std::exchange(m_downloads, std::move(service));
    // `previous` ends its threads after the lock is let go: declared before it.
}

StorageRoots PlatformServices::storageRoots() const { return m_storage; }

const Clock& PlatformServices::clock() const
{
    const Clock* installed = m_clock.load(std::memory_order_acquire);
    return installed ? *installed : Clock::system();
}

void PlatformServices::setClock(const Clock* clock) { m_clock.store(clock, std::memory_order_release); }

} // namespace Corvane::Platform
