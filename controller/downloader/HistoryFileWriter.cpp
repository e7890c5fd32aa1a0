/*
 * Passes texts to at most one pool task through a single pending slot. The task loops until the
 * slot is empty and clears the running flag under the same lock, so a text arriving at that moment
 * is either picked up or starts a new task.
 */
#include "controller/downloader/HistoryFileWriter.h"

#include "common/files/FileWorker.h"
#include "common/files/FolderWorker.h"
#include "common/log/ImprovedLogger.h"

#include <QThreadPool>

namespace Corvane::Controller::Downloader {

void HistoryFileWriter::write(QString text)
{
    std::lock_guard lock(m_mutex);
    m_pending = std::move(text);
    if (m_running)
        return;
    m_running = true;
    // shared_from_this() needs a shared_ptr owner and keeps the writer alive until the task ends.
    QThreadPool::globalInstance()->start([self = shared_from_this()] { self->drain(); });
}

void HistoryFileWriter::waitForWrites()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_running; });
}

void HistoryFileWriter::drain()
{
    for (;;) {
        QString text;
        {
            std::lock_guard lock(m_mutex);
            if (!m_pending) {
                m_running = false;
                m_idle.notify_all();
                return;
            }
            text = std::move(*m_pending);
            m_pending.reset();
        }
        // Done outside the lock so write() need not wait for the disk. A failed text is logged and
        // not retried.
        const QString file = Common::FolderWorker().GetEpisodeHistoryFile();
        if (file.isNull() || !Common::FileWorker::WriteFile(file, text))
            Common::Logs::ImprovedLogger::Instance().AddToLog(Common::Logs::ImprovedLogMessage(
                QStringLiteral("ReSaveHistoryList : Error"), QStringLiteral("the history file could not be written")));
    }
}

} // namespace Corvane::Controller::Downloader
