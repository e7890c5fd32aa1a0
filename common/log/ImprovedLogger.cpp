/*
 * Queues log entries in memory and lets one task at a time on the global thread pool append them
 * to a file, so that callers do not wait for the disk. Opening rotates the older files if asked,
 * swaps in the new file and then routes the platform's diagnostic messages into the same queue.
 * One mutex guards the queue, its drop counter and the writer flag, another guards the file, and
 * the two are never held together. Closing first stops new entries, then waits for the writer,
 * then releases the file.
 */
#include "common/log/ImprovedLogger.h"

#include "common/files/FolderWorker.h"
#include "common/settings/LocalSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/DiagnosticLog.h"
#include "platform/storage/Files.h"

#include <QDir>
#include <QThreadPool>

#include <exception>
#include <stdexcept>
#include <utility>

namespace Corvane::Common::Logs {

using Platform::ExecutionState;
using Platform::Files;

ImprovedLogger& ImprovedLogger::Instance()
{
    // Never destroyed: writers on pool threads may still run while the process ends.
    static ImprovedLogger* instance = new ImprovedLogger;
    return *instance;
}

// After any other previous state the caller starts a fresh file and the older ones are rotated.
bool ImprovedLogger::WritesIntoTheSameAfter(ExecutionState previousState)
{
    return previousState == ExecutionState::Running || previousState == ExecutionState::Suspended
        || previousState == ExecutionState::Terminated;
}

bool ImprovedLogger::OpenLogAfter(ExecutionState previousState)
{
    return OpenLog(true, QStringLiteral("log"), WritesIntoTheSameAfter(previousState));
}

bool ImprovedLogger::OpenLog(bool writeToLog, const QString& logType, bool writeIntoTheSame)
{
    this->writeToLog = writeToLog;
    isAdvancedLog = LocalSettings::UseAdvancedLog() != u"true";
    // With logging off there is nothing to open, which counts as success.
    if (!writeToLog)
        return true;
    try {
        const QString folder = FolderWorker().GetFolderForLogging();
        if (folder.isNull())
            return false;
        // Has to happen before the file is created: once "log-1.txt" has moved to "log-2.txt", the
        // call below makes a new one, otherwise it reopens the existing file and appends.
        if (!writeIntoTheSame)
            PrepareLogsSpace(folder, logType);
        const QString path = Files::createFile(folder, logType + QStringLiteral("-1.txt"),
                                               Files::Collision::OpenIfExists);
        auto file = std::make_unique<QFile>(path);
        // Unbuffered: each entry is handed to the system as it is written, and a failed
        // write leaves nothing behind to come out later.
        if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        {
            // The new file is already open at this point, so a failed open leaves the previous one
            // in place. The lock keeps the swap from falling into the middle of a write.
            std::lock_guard lock(m_fileMutex);
            closeFileLocked();
            logFile = std::move(file);
        }
        // Set before the sink is installed, because AddToLog discards whatever arrives while this
        // is false.
        isLogOpened = true;
        Platform::setDiagnosticSink([](const QString& shortText, const QString& fullText) {
            Instance().AddToLog(ImprovedLogMessage(shortText, fullText));
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Keeps up to three generations by moving from the oldest to the newest: 3 is deleted, 2 becomes
// 3, 1 becomes 2. In the opposite order 1 would replace 2 before 2 had been saved. When a step
// throws, the later ones are skipped.
void ImprovedLogger::PrepareLogsSpace(const QString& logFolder, const QString& logType)
{
    try {
        const QStringList files = Files::listFiles(logFolder);
        if (files.isEmpty())
            return;
        const QDir folder(logFolder);
        const QString third = logType + QStringLiteral("-3.txt");
        const QString second = logType + QStringLiteral("-2.txt");
        const QString first = logType + QStringLiteral("-1.txt");
        if (files.contains(third))
            Files::deletePermanently(folder.filePath(third));
        if (files.contains(second))
            Files::rename(folder.filePath(second), third, Files::Collision::ReplaceExisting);
        if (files.contains(first))
            Files::rename(folder.filePath(first), second, Files::Collision::ReplaceExisting);
    } catch (const std::exception&) {
        // The log goes on with what is there.
    }
}

void ImprovedLogger::AddToLog(const ImprovedLogMessage& log)
{
    if (!writeToLog || !isLogOpened)
        return;
    {
        std::lock_guard lock(m_queueMutex);
        // A full queue gives up its oldest entry for the new one, so memory stays bounded. Three
        // entries added to a full queue before the writer takes its next one leave m_dropped at 3.
        if (logBuffer.size() >= static_cast<size_t>(kQueueLimit)) {
            logBuffer.pop_front();
            ++m_dropped;
        }
        logBuffer.push_back(log);
        // A running writer will find the entry, since it clears the flag only under this mutex and
        // with the queue empty. That also keeps entries in order, as no two writers run at once.
        if (logInWork)
            return;
        logInWork = true;
    }
    // Called with the queue mutex released, because startWriter takes it itself on failure.
    startWriter();
}

void ImprovedLogger::startWriter()
{
    try {
        QThreadPool::globalInstance()->start([this] { runWriter(); });
    } catch (const std::exception&) {
        // No task will run, so the flag is taken back: waiters are released, and the next AddToLog
        // tries again with the entries still queued.
        std::lock_guard lock(m_queueMutex);
        logInWork = false;
        m_idle.notify_all();
    }
}

void ImprovedLogger::runWriter()
{
    for (;;) {
        ImprovedLogMessage next;
        qsizetype dropped = 0;
        {
            std::lock_guard lock(m_queueMutex);
            if (logBuffer.empty()) {
                logInWork = false;
                m_idle.notify_all();
                return;
            }
            next = std::move(logBuffer.front());
            logBuffer.pop_front();
            // Reads and resets the counter in one locked step, so each lost entry is reported
            // once, ahead of the entry that follows the gap.
            dropped = std::exchange(m_dropped, 0);
        }
        // A failed entry is lost; the writer goes on with the next one.
        try {
            if (dropped > 0) {
                writeEntry(
                    FormatEntry(ImprovedLogMessage(QStringLiteral("ImprovedLogger: %1 older entries were dropped "
                                                                  "because the log could not keep up")
                                                       .arg(dropped),
                                                   QString()),
                                false));
            }
            writeEntry(FormatEntry(next, isAdvancedLog));
        } catch (const std::exception&) {
        }
    }
}

void ImprovedLogger::writeEntry(const QByteArray& entry)
{
    std::lock_guard lock(m_fileMutex);
    // No file is open, for example when an entry slipped past the check in AddToLog while CloseLog
    // ran; it is discarded.
    if (!logFile)
        return;
    // Covers both an error, reported as -1, and a partial write.
    if (logFile->write(entry) != entry.size())
        throw std::runtime_error("log entry not written");
}

void ImprovedLogger::CloseLog()
{
    // Comes before the wait, or steady logging could keep the writer busy and the wait from
    // ending.
    isLogOpened = false;
    WaitForWriter();
    std::lock_guard lock(m_fileMutex);
    closeFileLocked();
}

// Must not be called from the writer task, which would wait for itself.
void ImprovedLogger::WaitForWriter()
{
    std::unique_lock lock(m_queueMutex);
    m_idle.wait(lock, [this] { return !logInWork; });
}

// The caller holds m_fileMutex. Works without an open file too, as on the first OpenLog.
void ImprovedLogger::closeFileLocked()
{
    if (logFile)
        logFile->close();
    logFile.reset();
}

bool ImprovedLogger::IsLogOpened() const { return isLogOpened; }
bool ImprovedLogger::IsAdvancedLog() const { return isAdvancedLog; }

// The time is UTC and stands in brackets before the short text: five past one in the afternoon
// reads 13-05-00. An advanced entry gets a line for FullLog even when that is empty, which is why
// the notice about dropped entries is formatted as a plain one.
QByteArray ImprovedLogger::FormatEntry(const ImprovedLogMessage& log, bool advanced)
{
    // 24-hour clock: a 12-hour time without a marker cannot be read back.
    const QString time = Platform::Clock::current().utcNow().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    QString entry = QStringLiteral("\r\n[") + time + QStringLiteral("]: ") + log.ShortLog + QStringLiteral("\r\n");
    if (advanced)
        entry += log.FullLog + QStringLiteral("\r\n");
    return entry.toUtf8();
}

} // namespace Corvane::Common::Logs
