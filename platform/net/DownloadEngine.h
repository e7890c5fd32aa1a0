#pragma once

#include "platform/net/DownloadRegistry.h"
#include "platform/net/DownloadTypes.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <atomic>
#include <condition_variable>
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
// busy, up to the settings' cap; a download stays on its thread until it ends. Keeps the
// registry in step.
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
    struct Transfer;
    struct Command {
        enum class Kind { Start, Resume, Cancel } kind;
        std::shared_ptr<DownloadOperation> operation;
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
        std::thread thread;
    };

    void run(Worker& worker);
    void runCommands(Worker& worker);
    void begin(Worker& worker, const std::shared_ptr<DownloadOperation>& operation, bool resume);
    void finish(Worker& worker, Transfer* transfer, int code);
    void end(const std::shared_ptr<DownloadOperation>& operation, int status, const QString& failure);
    // Takes the operation off its worker (once it has ended, or never began there).
    void release(const std::shared_ptr<DownloadOperation>& operation);
    // The worker that runs the operation: where it is already, else the least loaded one,
    // else a new one. Null once the engine stops. Call with m_mutex held.
    Worker* place(const std::shared_ptr<DownloadOperation>& operation);
    // False when no worker takes it (the engine stops, or no thread could be made).
    bool post(Command command);
    void saveRegistry();
    // Saves unless another thread did within the registry interval.
    void saveRegistryEveryInterval();
    // Has the saver thread save soon, for changes that a crash may lose.
    void saveRegistryLater();
    void runSaver();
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

    std::mutex m_registryMutex;
    std::atomic<quint64> m_savesAsked{0};
    // Guarded by m_registryMutex: every save asked up to this number has been written.
    quint64 m_savesWritten = 0;
    std::atomic<qint64> m_lastSaveMs{0};

    std::mutex m_saverMutex;
    std::condition_variable m_saverWake;
    bool m_saveWanted = false;
    bool m_saverStopping = false;
    std::thread m_saver;
};

} // namespace Corvane::Platform
