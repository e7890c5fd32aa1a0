#pragma once

#include "platform/net/DownloadOperation.h"
#include "platform/net/DownloadTypes.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>

namespace Corvane::Platform {

class DownloadEngine;

// The app's background downloads: each one writes an address's content into a file, runs on
// the service's own transfer threads and is listed in a registry file until it has ended, so
// that after a restart (or a crash) it can be attached again and goes on from the bytes the
// file already holds, where a validator of the server shows they are still the content's. A
// stalled or broken transfer is tried again the same way a few times before it fails.
// Nothing is transferred while the app is not running.
//
// Threading: every function may be called from any thread.
class DownloadService {
public:
    explicit DownloadService(DownloadServiceSettings settings = {});
    ~DownloadService();
    DownloadService(const DownloadService&) = delete;
    DownloadService& operator=(const DownloadService&) = delete;

    // A new download, not started yet. Throws std::invalid_argument for an address that is not
    // http or https, a file outside the allowed folders (or a link, or a file that has another
    // name too), or a file another current download writes. A file that exists already is
    // taken up by the download at its start; from then on the download writes only that file.
    std::shared_ptr<DownloadOperation> CreateDownload(const QUrl& address, const QString& file);
    // The downloads that have not ended, those read back from the registry included.
    QList<std::shared_ptr<DownloadOperation>> GetCurrentDownloads() const;

    // Ends the service's threads for good, even while operations are still held: what the
    // process does last. The unfinished downloads stay registered for the next start.
    void Shutdown();

    // The service of the current platform services (PlatformServices::downloads), made on
    // first use; it ends with them (the process default's with the process lifetime).
    static std::shared_ptr<DownloadService> shared();
    static void setShared(std::shared_ptr<DownloadService> service);

private:
    std::shared_ptr<DownloadEngine> m_engine;
};

} // namespace Corvane::Platform
