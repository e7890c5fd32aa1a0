#pragma once

#include "platform/net/DownloadRegistry.h"

#include <QList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Corvane::Platform {

// Keeps the registry file in step with the downloads: writes the entries that `collect` gives
// at once (saveNow), soon on a thread of its own (saveSoon) or at most once per interval
// (saveEveryInterval). Saves asked for together are written together.
//
// Threading: every function may be called from any thread; `collect` is called on the caller's
// thread for saveNow and on the saver's thread otherwise, one call at a time.
class DownloadRegistrySaver {
public:
    using Collect = std::function<QList<DownloadRegistry::Entry>()>;

    DownloadRegistrySaver(const DownloadRegistry& registry, Collect collect, int intervalMs);
    // Stops the thread, after the save it was asked for, if any.
    ~DownloadRegistrySaver();
    DownloadRegistrySaver(const DownloadRegistrySaver&) = delete;
    DownloadRegistrySaver& operator=(const DownloadRegistrySaver&) = delete;

    void start();
    void stop();
    // Returns once the file holds every change made before the call.
    void saveNow();
    void saveSoon();
    // saveSoon, unless a save was asked for within the interval.
    void saveEveryInterval();

private:
    void run();

    const DownloadRegistry& m_registry;
    const Collect m_collect;
    const int m_intervalMs;

    std::mutex m_writeMutex;
    std::atomic<quint64> m_asked{0};
    // Guarded by m_writeMutex: every save asked up to this number has been written.
    quint64 m_written = 0;
    std::atomic<qint64> m_lastSaveMs{0};

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_wanted = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace Corvane::Platform
