#include "platform/net/DownloadService.h"

#include "platform/net/DownloadEngine.h"

#include <mutex>

namespace Corvane::Platform {

namespace {
std::mutex g_sharedDownloadsMutex;
std::shared_ptr<DownloadService> g_sharedDownloads;
} // namespace

DownloadService::DownloadService(DownloadServiceSettings settings)
    : m_engine(std::make_shared<DownloadEngine>(std::move(settings)))
{
    m_engine->open();
}

DownloadService::~DownloadService() = default;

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
    std::lock_guard lock(g_sharedDownloadsMutex);
    if (!g_sharedDownloads)
        g_sharedDownloads = std::make_shared<DownloadService>();
    return g_sharedDownloads;
}

void DownloadService::setShared(std::shared_ptr<DownloadService> service)
{
    std::lock_guard lock(g_sharedDownloadsMutex);
    g_sharedDownloads = std::move(service);
}

} // namespace Corvane::Platform
