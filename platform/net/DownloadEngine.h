#pragma once

#include "platform/net/DownloadRegistry.h"
#include "platform/net/DownloadTypes.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace Corvane::Platform {

class DownloadOperation;

// The transfer thread behind DownloadService: one libcurl multi handle runs every active
// download, so many go at once without a thread each. Keeps the registry in step.
//
// Threading: every public function may be called from any thread.
class DownloadEngine : public std::enable_shared_from_this<DownloadEngine> {
public:
    explicit DownloadEngine(DownloadServiceSettings settings);
    ~DownloadEngine();
    DownloadEngine(const DownloadEngine&) = delete;
    DownloadEngine& operator=(const DownloadEngine&) = delete;

    // Reads the registry back and starts the thread; call once, after construction.
    void open();

    std::shared_ptr<DownloadOperation> create(const QUrl& url, const QString& file);
    QList<std::shared_ptr<DownloadOperation>> current() const;

    // Begins the transfer unless it runs already; start false resumes from the file's bytes.
    void submit(const std::shared_ptr<DownloadOperation>& operation, bool start);
    void cancel(const std::shared_ptr<DownloadOperation>& operation);
    // Forgets an operation whose end has been delivered.
    void retire(const std::shared_ptr<DownloadOperation>& operation);

private:
    struct Transfer;
    struct Command {
        enum class Kind { Start, Resume, Cancel } kind;
        std::shared_ptr<DownloadOperation> operation;
    };

    void run();
    void runCommands(void* multi);
    void begin(void* multi, const std::shared_ptr<DownloadOperation>& operation, bool resume);
    void finish(void* multi, Transfer* transfer, int code);
    void end(const std::shared_ptr<DownloadOperation>& operation, int status, const QString& failure);
    void post(Command command);
    void saveRegistry();
    static void report(Transfer* transfer, bool force);

    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);

    const DownloadServiceSettings m_settings;
    DownloadRegistry m_registry;

    mutable std::mutex m_mutex;
    QList<std::shared_ptr<DownloadOperation>> m_operations;
    std::deque<Command> m_commands;
    void* m_multi = nullptr;
    bool m_stopping = false;

    std::mutex m_registryMutex;
    // Touched by the engine thread only.
    std::list<std::unique_ptr<Transfer>> m_transfers;
    std::thread m_thread;
};

} // namespace Corvane::Platform
