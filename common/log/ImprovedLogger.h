#pragma once

#include "common/log/ImprovedLogMessage.h"
#include "platform/app/ExecutionState.h"

#include <QFile>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace Corvane::Common::Logs {

// The app's text log: "<type>-1.txt" in the log folder with the two runs before it
// as "-2.txt" and "-3.txt". Any thread hands entries over; one writer at a time
// appends them in order, each stored before the next.
class ImprovedLogger {
public:
    // Entries waiting beyond this are dropped, oldest first, and a line says how many.
    static constexpr qsizetype kQueueLimit = 10000;

    static ImprovedLogger& Instance();

    // Opens (and, unless writeIntoTheSame, first rotates) the log; true when logging
    // is off or the file is open. Also makes the log the platform's diagnostic sink.
    bool OpenLog(bool writeToLog, const QString& logType, bool writeIntoTheSame);
    // The start-up call: appends after a run that was running, suspended or
    // terminated, rotates after one that was not running or closed by the user.
    bool OpenLogAfter(Platform::ExecutionState previousState);
    static bool WritesIntoTheSameAfter(Platform::ExecutionState previousState);
    // Rotates the generations of logType in the folder; failures end it quietly.
    void PrepareLogsSpace(const QString& logFolder, const QString& logType);
    // Returns at once; dropped unless the log is open.
    void AddToLog(const ImprovedLogMessage& log);
    // Writes what is queued, then closes the file; later entries are dropped.
    void CloseLog();
    // Returns when every entry queued before the call has been written (or lost).
    void WaitForWriter();

    bool IsLogOpened() const;
    bool IsAdvancedLog() const;

    // The entry as it goes into the file.
    static QByteArray FormatEntry(const ImprovedLogMessage& log, bool advanced);

private:
    ImprovedLogger() = default;

    void startWriter();
    void runWriter();
    void writeEntry(const QByteArray& entry);
    void closeFileLocked();

    std::atomic<bool> writeToLog{false};
    std::atomic<bool> isLogOpened{false};
    std::atomic<bool> isAdvancedLog{false};

    std::mutex m_queueMutex;
    std::condition_variable m_idle;
    std::deque<ImprovedLogMessage> logBuffer;
    qsizetype m_dropped = 0;
    bool logInWork = false;

    std::mutex m_fileMutex;
    std::unique_ptr<QFile> logFile;
};

} // namespace Corvane::Common::Logs
