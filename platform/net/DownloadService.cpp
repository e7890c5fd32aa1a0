#include "platform/net/DownloadService.h"

#include "platform/app/ProcessLifetime.h"
#include "platform/net/DownloadEngine.h"

#include <mutex>
#include <utility>

namespace Corvane::Platform {

namespace {
std::mutex g_sharedDownloadsMutex;
std::shared_ptr<DownloadService> g_sharedDownloads;

// The shared service's transfer threads end with the process's lifetime, not in an exit handler.
void endSharedAtShutdown()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ProcessLifetime::addShutdownStep([] {
            std::shared_ptr<DownloadService> service;
            {
                std::lock_guard lock(g_sharedDownloadsMutex);
                service = std::exchange(g_sharedDownloads, nullptr);
            }
            if (service)
                service->Shutdown();
        });
    });
}
} // namespace

DownloadService::DownloadService(DownloadServiceSettings settings)
    : m_engine(std::make_shared<DownloadEngine>(std::move(settings)))
{
    m_engine->open();
}

DownloadService::~DownloadService() = default;

void DownloadService::Shutdown() { m_engine->stop(); }

std::shared_ptr<DownloadOperation> DownloadService::CreateDownload(const QUrl& address, const QString& file)
{
    return m_engine->create(address, file);
}

QList<std::shared_ptr<DownloadOperation>> DownloadService::GetCurrentDownloads() const
{
    QList<std::shared_ptr<DownloadOperation>> downloads;
    for (const auto& operation : m_engine->current()) {
        const DownloadStatus status = operation->Progress().Status;
        if (status != DownloadStatus::Canceled && status != DownloadStatus::Error)
            downloads.append(operation);
    }
    return downloads;
}

std::shared_ptr<DownloadService> DownloadService::shared()
{
    endSharedAtShutdown();
    std::lock_guard lock(g_sharedDownloadsMutex);
    if (!g_sharedDownloads)
        g_sharedDownloads = std::make_shared<DownloadService>();
    return g_sharedDownloads;
}

void DownloadService::setShared(std::shared_ptr<DownloadService> service)
{
    endSharedAtShutdown();
    std::shared_ptr<DownloadService> previous;
    std::lock_guard lock(g_sharedDownloadsMutex);
    previous = std::exchange(g_sharedDownloads, std::move(service));
    // `previous` ends its threads after the lock is let go: declared before it.
}

} // namespace Corvane::Platform
