#pragma once

#include "platform/async/Cancellation.h"
#include "platform/net/DownloadRegistry.h"
#include "platform/net/DownloadTypes.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace Corvane::Platform {

class DownloadEngine;

// One background download: an address written into a file. Made by DownloadService, which
// runs the transfer; the operation is its handle and may be shared between threads.
//
// StartAsync and AttachAsync complete when the transfer is complete, throw OperationCanceled
// when the token is cancelled (which cancels the transfer too) and std::runtime_error when it
// fails. Only one caller may await an operation at a time.
class DownloadOperation : public std::enable_shared_from_this<DownloadOperation> {
public:
    ~DownloadOperation();
    DownloadOperation(const DownloadOperation&) = delete;
    DownloadOperation& operator=(const DownloadOperation&) = delete;

    const QUuid& Guid() const { return m_guid; }
    // 36 characters, lower-case hexadecimal in groups of 8-4-4-4-12.
    QString GuidText() const;
    const QUrl& RequestedUri() const { return m_url; }
    // Absolute path of the file the content goes to.
    const QString& ResultFile() const { return m_file; }
    DownloadProgress Progress() const;
    DownloadPriority Priority() const;
    void setPriority(DownloadPriority value);

    QCoro::Task<> StartAsync(CancellationToken token, DownloadProgressCallback progress);
    // For a download found in DownloadService::GetCurrentDownloads after a restart: goes on from
    // the bytes already in the file where the server allows it.
    QCoro::Task<> AttachAsync(CancellationToken token, DownloadProgressCallback progress);

private:
    friend class DownloadEngine;
    friend class DownloadWaiter;

    DownloadOperation(std::weak_ptr<DownloadEngine> engine, QUuid guid, QUrl url, QString file);

    static bool hasEnded(DownloadStatus status);

    const std::weak_ptr<DownloadEngine> m_engine;
    const QUuid m_guid;
    const QUrl m_url;
    const QString m_file;

    // Everything below is guarded by m_mutex.
    mutable std::mutex m_mutex;
    DownloadProgress m_progress;
    DownloadPriority m_priority = DownloadPriority::Default;
    // Validators of the content the file holds, for a ranged resume.
    QByteArray m_etag;
    QByteArray m_lastModified;
    // Why the transfer failed (status Error) or could not go on.
    QString m_failure;
    // The engine is transferring it.
    bool m_active = false;
    // Known to the registry (started at least once, or read back from it).
    bool m_registered = false;
    // The file the transfer made or took up; an existing file is written only while it is that one.
    std::optional<DownloadRegistry::FileIdentity> m_identity;
    // Made by the app's own call, whose caller may have made the file: an existing file is taken
    // up at the first start. Never so for one read back from the registry.
    bool m_adoptable = false;
    bool m_awaited = false;
    std::function<void()> m_wake;
    DownloadProgressCallback m_callback;
};

} // namespace Corvane::Platform
