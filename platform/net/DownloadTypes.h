#pragma once

#include "platform/net/HttpTypes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Corvane::Platform {

// Where a background download stands. The values are those the download pages show.
enum class DownloadStatus {
    Idle = 0,
    Running = 1,
    PausedByApplication = 2,
    PausedCostedNetwork = 3,
    PausedNoNetwork = 4,
    Completed = 5,
    Canceled = 6,
    Error = 7,
    PausedRecoverableWebErrorStatus = 8,
    PausedSystemPolicy = 32,
};

enum class DownloadPriority { Default = 0, High = 1, Low = 2 };

struct DownloadProgress {
    quint64 BytesReceived = 0;
    // 0 while the size is unknown.
    quint64 TotalBytesToReceive = 0;
    DownloadStatus Status = DownloadStatus::Idle;
};

// Called on one of the service's transfer threads (always the same one for a download while it
// runs), which carries other downloads too: keep it short, post anything heavy elsewhere.
using DownloadProgressCallback = std::function<void(const DownloadProgress&)>;

struct DownloadServiceSettings {
    // The registry of unfinished transfers; empty: "BackgroundTransfers.json" in the app's
    // local folder.
    QString registryFile;
    // Folders a download may write into; a registry entry outside them is skipped.
    // Empty: the app's local folder and the music and videos libraries.
    QStringList allowedRoots;
    // The folders the user picked count as well (looked up at each check, so a folder
    // picked later counts too).
    bool allowPickedFolders = true;
    // Unset: the HTTP client's process-wide settings (CA file, redirects, connect time-out)
    // without their total time-out and body cap, since an episode may take hours.
    std::optional<HttpClientSettings> http;
    // Progress reports come at most this often, or when the percentage moves by one.
    int progressIntervalMs = 100;
    // The registry's byte counts are refreshed at most this often while bytes flow.
    int registryIntervalMs = 1000;
    // Transfer threads at most, added as downloads run side by side; 0: one per core, up to 16.
    int transferThreads = 0;
    // A transfer slower than this many bytes a second for this many seconds counts as stalled.
    int lowSpeedBytesPerSecond = 1;
    int lowSpeedSeconds = 60;
    // A stalled or broken transfer is tried again this often, after a pause that starts at
    // retryDelayMs and doubles, before the download ends in an error; the bytes already in
    // the file are kept and asked for no more where a validator guards them.
    int maxRetries = 3;
    int retryDelayMs = 1000;
};

} // namespace Corvane::Platform
