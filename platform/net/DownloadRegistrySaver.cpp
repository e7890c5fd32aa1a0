/*
 * Merges requests to save the registry into few writes. A caller either writes on its own thread
 * or sets a flag that wakes the worker, and both ways end in the same locked write. A running
 * ticket number tells whether an earlier write already covers a request.
 */
#include "platform/net/DownloadRegistrySaver.h"

#include <chrono>

namespace Corvane::Platform {

DownloadRegistrySaver::DownloadRegistrySaver(const DownloadRegistry& registry, Collect collect, int intervalMs)
    : m_registry(registry), m_collect(std::move(collect)), m_intervalMs(intervalMs)
{
}

DownloadRegistrySaver::~DownloadRegistrySaver() { stop(); }

void DownloadRegistrySaver::start()
{
    std::lock_guard lock(m_mutex);
    if (!m_thread.joinable() && !m_stopping)
        m_thread = std::thread([this] { run(); });
}

void DownloadRegistrySaver::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
}

void DownloadRegistrySaver::saveNow()
{
    // Saves that meet here are written together: a thread that waited for another's write
    // returns if that write began after it asked, since its changes were in it then.
    const quint64 wanted = ++m_asked;
    std::lock_guard lock(m_writeMutex);
    if (m_written >= wanted)
        return;
    // Read before the entries are collected, so a request arriving meanwhile has a higher number
    // and writes again. With requests 5 and 6 waiting, the first through covers 6 and the other
    // returns.
    const quint64 covered = m_asked.load();
    m_registry.write(m_collect());
    m_written = covered;
}

void DownloadRegistrySaver::saveSoon()
{
    {
        std::lock_guard lock(m_mutex);
        m_wanted = true;
    }
    m_wake.notify_one();
}

void DownloadRegistrySaver::saveEveryInterval()
{
    const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now().time_since_epoch())
                           .count();
    qint64 last = m_lastSaveMs.load();
    // Of several threads that find the interval over, the exchange lets one through.
    if (now - last < m_intervalMs || !m_lastSaveMs.compare_exchange_strong(last, now))
        return;
    saveSoon();
}

void DownloadRegistrySaver::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_wanted || m_stopping; });
        // Checked instead of m_stopping, so a save still pending at stop is made first.
        if (!m_wanted)
            return;
        // Cleared before the write: a request made during it sets the flag again and gets another
        // pass.
        m_wanted = false;
        lock.unlock();
        saveNow();
        lock.lock();
    }
}

} // namespace Corvane::Platform
