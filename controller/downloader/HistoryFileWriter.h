#pragma once

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace Corvane::Controller::Downloader {

// Writes the download history file in the background, one write at a time: a text handed over
// while a write runs replaces any text still waiting, so the file ends with the latest one.
// Each write goes to a temporary file renamed over the old one, so the file is always whole.
//
// Threading: write() and waitForWrites() from any thread; the writes run on the thread pool.
class HistoryFileWriter : public std::enable_shared_from_this<HistoryFileWriter> {
public:
    HistoryFileWriter() = default;

    void write(QString text);
    // Returns once every text handed over before the call has been written or dropped.
    void waitForWrites();

private:
    void drain();

    std::mutex m_mutex;
    std::condition_variable m_idle;
    std::optional<QString> m_pending;
    bool m_running = false;
};

} // namespace Corvane::Controller::Downloader
