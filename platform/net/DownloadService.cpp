/*
 * Thin front of the download engine: creating, listing and stopping downloads are passed on to it,
 * and only the list of current downloads is filtered here. The shared instance is held by the
 * current PlatformServices, not by this class.
 */
#include "platform/net/DownloadService.h"

#include "platform/app/PlatformServices.h"
#include "platform/net/DownloadEngine.h"

#include <utility>

namespace Corvane::Platform {

DownloadService::DownloadService(DownloadServiceSettings settings)
    : m_engine(std::make_shared<DownloadEngine>(std::move(settings)))
{
    // Opened here, so the engine is open before a caller can reach it through the service.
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
        // Read once, so both comparisons see the same status even if the download moves on
        // meanwhile.
        const DownloadStatus status = operation->Progress().Status;
        if (status != DownloadStatus::Canceled && status != DownloadStatus::Error)
            downloads.append(operation);
    }
    return downloads;
}

std::shared_ptr<DownloadService> DownloadService::shared() { return PlatformServices::current().downloads(); }

void DownloadService::setShared(std::shared_ptr<DownloadService> service)
{
    PlatformServices::current().setDownloads(std::move(service));
}

} // namespace Corvane::Platform
