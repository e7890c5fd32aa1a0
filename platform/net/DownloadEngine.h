#pragma once

#include "platform/net/DownloadRegistry.h"
#include "platform/net/DownloadRegistrySaver.h"
#include "platform/net/DownloadTypes.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Corvane::Platform {

class DownloadOperation;

// The transfer threads behind DownloadService: each runs one libcurl multi handle for the
// downloads placed on it, so many go at once without a thread each, while receiving and
// writing the files is spread over the cores. A thread is added only when every one there is
// busy, up to the settings' cap; a download stays on its thread until it ends, its tries after
// a stall or a broken connection included. Keeps the registry in step.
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
    // Ends the transfer threads (the transfers stay registered, to go on at the next start)
    // and the registry saver after its last save; nothing starts afterwards. Also what the
    // destructor does; a second call does nothing.
    void stop();

    std::shared_ptr<DownloadOperation> create(const QUrl& url, const QString& file);
    QList<std::shared_ptr<DownloadOperation>> current() const;

    // Begins the transfer unless it runs already; start false resumes from the file's bytes.
    // False when no transfer thread could take it.
    bool submit(const std::shared_ptr<DownloadOperation>& operation, bool start);
    void cancel(const std::shared_ptr<DownloadOperation>& operation);
    // Forgets an operation whose end has been delivered.
    void retire(const std::shared_ptr<DownloadOperation>& operation);

private:
    using Clock = std::chrono::steady_clock;
    struct Transfer;
    struct Command {
        enum class Kind { Start, Resume, Cancel } kind;
        std::shared_ptr<DownloadOperation> operation;
    };
    // A broken transfer waiting for its next try.
    struct Retry {
        std::shared_ptr<DownloadOperation> operation;
        Clock::time_point due;
        int retries = 0;
        int restarts = 0;
    };
    // One transfer thread and its multi handle.
    struct Worker {
        // Guarded by the engine's m_mutex.
        void* multi = nullptr;
        std::deque<Command> commands;
        // Set with each command, so that the thread looks at them without the lock otherwise.
        std::atomic<bool> posted{false};
        // Downloads placed here and not ended yet.
        int load = 0;
        // Touched by this worker's thread only.
        std::list<std::unique_ptr<Transfer>> transfers;
        std::list<Retry> retries;
        std::thread thread;
    };

    void run(Worker& worker);
    void runCommands(Worker& worker);
    // Starts the tries that are due; returns the time until the next one (at most the cap).
    std::chrono::milliseconds runRetries(Worker& worker, std::chrono::milliseconds cap);
    void begin(Worker& worker, const std::shared_ptr<DownloadOperation>& operation, bool resume, int retries = 0,
               int restarts = 0);
    void finish(Worker& worker, Transfer* transfer, int code);
    // Takes the operation's transfer or waiting try off the worker and ends it as cancelled.
    void cancelOn(Worker& worker, void* multi, const std::shared_ptr<DownloadOperation>& operation);
    void end(const std::shared_ptr<DownloadOperation>& operation, int status, const QString& failure);
    // Takes the operation off its worker (once it has ended, or never began there).
    void release(const std::shared_ptr<DownloadOperation>& operation);
    // The worker that runs the operation: where it is already, else the least loaded one,
    // else a new one. Null once the engine stops. Call with m_mutex held.
    Worker* place(const std::shared_ptr<DownloadOperation>& operation);
    // False when no worker takes it (the engine stops, or no thread could be made).
    bool post(Command command);
    QList<DownloadRegistry::Entry> registryEntries() const;
    static void report(Transfer* transfer, bool force);

    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);

    const DownloadServiceSettings m_settings;
    const int m_maxWorkers;
    DownloadRegistry m_registry;

    mutable std::mutex m_mutex;
    QList<std::shared_ptr<DownloadOperation>> m_operations;
    std::vector<std::unique_ptr<Worker>> m_workers;
    std::unordered_map<const DownloadOperation*, Worker*> m_placed;
    bool m_opened = false;
    // Set with m_mutex held; read without it by the workers.
    std::atomic<bool> m_stopping{false};

    // Last: it reads the operations until it has stopped.
    DownloadRegistrySaver m_saver;
};

} // namespace Corvane::Platform
