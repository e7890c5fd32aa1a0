/*
 * Runs downloads on worker threads, each driving its own libcurl multi handle, and keeps a
 * registry from which unfinished ones can go on after a restart. submit() queues a command for a
 * worker; there begin() turns it into a Transfer, the callbacks write the body to the file, and
 * finish() ends it, restarts it or plans another try. A Transfer belongs to its worker alone,
 * m_mutex guards placement and command queues, and each operation's mutex guards its state. open()
 * has to come before downloads are submitted, and stop() joins the workers before it stops the
 * saver.
 */
#include "platform/net/DownloadEngine.h"

#include "platform/core/DiagnosticLog.h"
#include "platform/net/CurlGlobal.h"
#include "platform/net/CurlPolicy.h"
#include "platform/net/DownloadOperation.h"
#include "platform/net/DownloadResume.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/AppFolders.h"

#include <QFileInfo>

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <list>
#include <stdexcept>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvane::Platform {

namespace {

// Fills in only what the caller left unset. The default HTTP settings lose their total time-out,
// as 0 means no limit to libcurl and a long download would otherwise be cut off; settings the
// caller brings are used unchanged.
DownloadServiceSettings downloadSettingsWithDefaults(DownloadServiceSettings settings)
{
    if (!settings.http) {
        HttpClientSettings http = HttpClient::defaultSettings();
        http.totalTimeoutMs = 0;
        http.maxBodyBytes = 0;
        settings.http = http;
    }
    // Looking up the folders can throw. The engine is still built then, with the fields not
    // reached left empty.
    try {
        if (settings.registryFile.isEmpty())
            settings.registryFile = AppFolders::localFolder() + QStringLiteral("/BackgroundTransfers.json");
        if (settings.allowedRoots.isEmpty())
            settings.allowedRoots = {AppFolders::localFolder(), AppFolders::musicLibrary(),
                                     AppFolders::videosLibrary()};
    } catch (const std::exception& error) {
        diagnosticLog(QStringLiteral("Download service: the app's folders are not available"),
                      QString::fromUtf8(error.what()));
    }
    return settings;
}

int downloadMaxWorkers(const DownloadServiceSettings& settings)
{
    if (settings.transferThreads > 0)
        return settings.transferThreads;
    // hardware_concurrency() may return 0 when the count is unknown; the clamp makes that 1, and
    // 32 cores give 16 workers.
    return int(std::clamp(std::thread::hardware_concurrency(), 1U, 16U));
}

bool downloadWriteAll(int fd, const char* data, std::size_t size)
{
    // write() may take less than it was given: with 4 of 10 bytes written, the next round writes 6
    // from data + 4. EINTR means nothing was written yet, so the same call is made again.
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += done;
        size -= std::size_t(done);
    }
    return true;
}

// A stall, or a connection that broke off: worth another try from the bytes received.
bool downloadInterrupted(int code)
{
    switch (code) {
    // Also the code libcurl gives when a transfer stays below the low-speed limit that begin()
    // sets.
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return true;
    default: return false;
    }
}

QString downloadErrnoText(const char* what)
{
    // Reads errno, so it has to be called right after the call that failed.
    return QString::fromUtf8(what) + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// One running request of a download; seen by the engine thread and libcurl's callbacks only.
struct DownloadEngine::Transfer {
    DownloadEngine* engine = nullptr;
    std::shared_ptr<DownloadOperation> operation;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    int fd = -1;
    // restarts counts new beginnings from byte 0, retries counts tries after an interruption. Each
    // request has a Transfer of its own, so both are handed from one to the next through begin().
    int restarts = 0;
    int retries = 0;
    // Bytes kept in the file below this request's body.
    qint64 offset = 0;
    // Counts this request's body only; the file's length is offset + received, so 1000 bytes kept
    // and 200 received make 1200.
    qint64 received = 0;
    // The size known from earlier, 0 when unknown, until decide() replaces it with what the answer
    // says.
    qint64 total = 0;
    // What the request asked for, and the answer being received (reset by each status line:
    // redirects, interim answers).
    DownloadResume::Sent sent;
    DownloadResume::Received answer;
    // Lets decide() run once a request, whether the first body bytes or the end of the transfer
    // gets there first.
    bool decided = false;
    bool restart = false;
    // The file held the whole content already.
    bool complete = false;
    QString failure;
    int progressIntervalMs = 100;
    Clock::time_point lastReport{};
    qint64 lastPercent = -1;
    // libcurl writes into this buffer through a plain pointer, so it has to live as long as the
    // easy handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        // The handle must have left the multi handle by now; finish(), cancelOn() and the end of
        // run() see to that. The header list goes after it because libcurl uses the list without
        // copying it.
        if (easy)
            curl_easy_cleanup(easy);
        if (headers)
            curl_slist_free_all(headers);
        if (fd >= 0)
            ::close(fd);
    }

    // Settles, at the first body bytes or the end of an empty body, what the answer means for
    // the file. False aborts the request (with failure set, restart to begin again, or
    // complete when nothing is missing).
    bool decide()
    {
        // Set before the outcome is known, so that finish() does not decide a second time after a
        // refused answer.
        decided = true;
        const DownloadResume::Decision decision = DownloadResume::decide(sent, answer);
        switch (decision.action) {
        case DownloadResume::Action::Restart: restart = true; return false;
        case DownloadResume::Action::Fail:
            failure = QStringLiteral("the server answered with status %1").arg(answer.status);
            return false;
        case DownloadResume::Action::Complete: complete = true; return false;
        // With offset 0 the steps below empty the file and write from its start, so no old bytes
        // remain under the new content.
        case DownloadResume::Action::StartOver: offset = 0; break;
        case DownloadResume::Action::Append: break;
        }
        total = decision.total;
        // Cut only when there is something to cut: a truncation, even to the size the file has,
        // makes some file systems write the whole file out when it is closed.
        struct stat info {};
        // A failed fstat counts as a need to cut. A file of 1000 bytes is left alone for offset
        // 1000 and cut for offset 0 or 800.
        const bool cut = ::fstat(fd, &info) != 0 || qint64(info.st_size) != offset;
        if ((cut && ::ftruncate(fd, offset) != 0) || ::lseek(fd, offset, SEEK_SET) < 0) {
            failure = downloadErrnoText("the file could not be prepared: ");
            return false;
        }
        const bool appended = decision.action == DownloadResume::Action::Append;
        {
            // The lock ends before the save, because the registry's snapshot locks each operation
            // in turn.
            std::lock_guard lock(operation->m_mutex);
            // A range answer need not repeat the validators that guarded it.
            operation->m_etag = appended && answer.etag.isEmpty() ? sent.etag : answer.etag;
            operation->m_lastModified = appended && answer.lastModified.isEmpty() ? sent.lastModified
                                                                                  : answer.lastModified;
            operation->m_progress.BytesReceived = quint64(offset);
            operation->m_progress.TotalBytesToReceive = quint64(total);
        }
        // The validators go into the registry before the body, so a crash from here on resumes.
        engine->m_saver.saveNow();
        return true;
    }
};

// The worker limit, the registry and the saver all read m_settings, so it has to be declared
// before them. The saver takes its snapshots through this object, which is why stop() ends it
// before the members go.
DownloadEngine::DownloadEngine(DownloadServiceSettings settings)
    : m_settings(downloadSettingsWithDefaults(std::move(settings))), m_maxWorkers(downloadMaxWorkers(m_settings)),
      m_registry(m_settings.registryFile, m_settings.allowedRoots, m_settings.allowPickedFolders),
      m_saver(
          m_registry, [this] { return registryEntries(); }, m_settings.registryIntervalMs)
{
    initCurlGlobal();
}

DownloadEngine::~DownloadEngine() { stop(); }

// May run more than once: the workers are swapped out under the lock, so a later call, such as the
// destructor's, has none left to join. m_stopping, set under the same lock, keeps place() from
// adding new ones.
void DownloadEngine::stop()
{
    std::vector<std::unique_ptr<Worker>> workers;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (const auto& worker : m_workers) {
            // Cuts short a poll that could otherwise last up to 500 ms. The pointer is null once
            // the worker has begun to take its handle down.
            if (worker->multi)
                curl_multi_wakeup(static_cast<CURLM*>(worker->multi));
        }
        workers.swap(m_workers);
    }
    // Joined without m_mutex, since a worker locks it on its way out and would never finish. The
    // saver stops last because the workers save once more as they end.
    for (const auto& worker : workers) {
        if (worker->thread.joinable())
            worker->thread.join();
    }
    m_saver.stop();
}

void DownloadEngine::open()
{
    // Needs a shared_ptr that owns the engine already, so this cannot be done in the constructor.
    const std::weak_ptr<DownloadEngine> self = weak_from_this();
    for (const DownloadRegistry::Entry& entry : m_registry.read()) {
        std::shared_ptr<DownloadOperation> operation(new DownloadOperation(self, entry.guid, entry.url, entry.file));
        const QFileInfo info(entry.file);
        // The file's real size counts, not the byte count in the registry, which may be older than
        // the last write.
        const qint64 size = info.exists() ? info.size() : 0;
        // A completed entry is believed only if the file still has its full size: with a total of
        // 1000 and 900 bytes on disk it becomes a paused download that can be resumed.
        const bool whole = entry.completed && entry.total > 0 && size == entry.total;
        operation->m_progress.BytesReceived = quint64(size);
        operation->m_progress.TotalBytesToReceive = quint64(entry.total);
        // Nothing moves while the app is closed: an unfinished one waits to be attached.
        operation->m_progress.Status = whole ? DownloadStatus::Completed : DownloadStatus::PausedByApplication;
        operation->m_etag = entry.etag;
        operation->m_lastModified = entry.lastModified;
        operation->m_identity = entry.identity;
        // Makes submit() turn a start into a resume, so the bytes already in the file are not
        // thrown away.
        operation->m_registered = true;
        std::lock_guard lock(m_mutex);
        m_operations.append(operation);
    }
    m_saver.start();
    std::lock_guard lock(m_mutex);
    // Set last: until then place() gives no worker to a download, so nothing runs while the list
    // is still being filled.
    m_opened = true;
}

std::shared_ptr<DownloadOperation> DownloadEngine::create(const QUrl& url, const QString& file)
{
    if (!DownloadRegistry::isDownloadUrl(url))
        throw std::invalid_argument("only http and https addresses can be downloaded");
    if (!m_registry.isAllowedFile(file))
        throw std::invalid_argument(("the file lies outside the app's folders: " + file).toStdString());
    std::shared_ptr<DownloadOperation> operation(
        new DownloadOperation(weak_from_this(), QUuid::createUuid(), url, file));
    // Lets begin() take over a file that exists already when no identity is recorded for it;
    // operations that open() restores are not given this leave there.
    operation->m_adoptable = true;
    std::lock_guard lock(m_mutex);
    // The search and the append share one lock, so two calls for the same file cannot both pass. A
    // download that has ended no longer blocks its file.
    for (const auto& other : m_operations) {
        if (other->ResultFile() == file && !DownloadOperation::hasEnded(other->Progress().Status))
            throw std::invalid_argument(("another download writes this file: " + file).toStdString());
    }
    m_operations.append(operation);
    return operation;
}

QList<std::shared_ptr<DownloadOperation>> DownloadEngine::current() const
{
    std::lock_guard lock(m_mutex);
    // Callers get a list of their own and can lock the operations in it without holding m_mutex.
    return m_operations;
}

// Hands the operation to a worker. True also when it is running or has ended already, as there is
// nothing left to post; false when no worker could be had.
bool DownloadEngine::submit(const std::shared_ptr<DownloadOperation>& operation, bool start)
{
    {
        std::lock_guard lock(operation->m_mutex);
        if (operation->m_active || DownloadOperation::hasEnded(operation->m_progress.Status))
            return true;
        // Claimed under the lock before posting, so of two calls at the same time only one posts
        // the download.
        operation->m_active = true;
        // A start on a download that has bytes already (a re-attach by another name) resumes too.
        if (operation->m_registered)
            start = false;
    }
    if (post({start ? Command::Kind::Start : Command::Kind::Resume, operation}))
        return true;
    std::lock_guard lock(operation->m_mutex);
    // Nothing was posted, so the claim is given back and a later submit can try again.
    operation->m_active = false;
    return false;
}

// A placed download is cancelled by its worker, which alone may touch the Transfer; one without a
// worker is ended right here. Does nothing once the download has ended.
void DownloadEngine::cancel(const std::shared_ptr<DownloadOperation>& operation)
{
    bool active;
    {
        std::lock_guard lock(operation->m_mutex);
        if (DownloadOperation::hasEnded(operation->m_progress.Status))
            return;
        active = operation->m_active;
    }
    if (active) {
        std::unique_lock lock(m_mutex);
        const auto placed = m_placed.find(operation.get());
        if (placed != m_placed.end()) {
            Worker* worker = placed->second;
            worker->commands.push_back({Command::Kind::Cancel, operation});
            // Raised after the command is in the queue. The worker lowers it before it takes the
            // queue, so a command arriving in between costs at most one empty round and is not
            // missed.
            worker->posted = true;
            if (worker->multi)
                curl_multi_wakeup(static_cast<CURLM*>(worker->multi));
            return;
        }
    }
    // Not on a worker: it ended meanwhile, or its start has not been posted yet and finds it
    // ended when it is.
    end(operation, int(DownloadStatus::Canceled), QString());
}

void DownloadEngine::retire(const std::shared_ptr<DownloadOperation>& operation)
{
    {
        std::lock_guard lock(m_mutex);
        m_operations.removeAll(operation);
    }
    // Saved after the lock is released, since the snapshot goes through current(), which locks
    // m_mutex itself.
    m_saver.saveNow();
}

// Finds the worker for an operation; m_mutex must be held. An operation stays with the worker it
// was given until release(), so its start and a later cancel go through the same queue in order.
DownloadEngine::Worker* DownloadEngine::place(const std::shared_ptr<DownloadOperation>& operation)
{
    if (const auto placed = m_placed.find(operation.get()); placed != m_placed.end())
        return placed->second;
    if (m_stopping || !m_opened)
        return nullptr;
    Worker* least = nullptr;
    for (const auto& worker : m_workers) {
        if (!least || worker->load < least->load)
            least = worker.get();
    }
    // Another worker is made only when all are busy and the limit allows it. With a limit of 2,
    // the first two downloads get a thread each and a third joins the first of the equally loaded
    // workers.
    if (!least || (least->load > 0 && int(m_workers.size()) < m_maxWorkers)) {
        auto worker = std::make_unique<Worker>();
        worker->multi = curl_multi_init();
        if (worker->multi) {
            Worker* created = worker.get();
            try {
                // The thread gets the Worker's heap address, which stays the same when the
                // unique_ptr moves into the list.
                created->thread = std::thread([this, created] { run(*created); });
                m_workers.push_back(std::move(worker));
                least = created;
            } catch (const std::system_error& error) {
                diagnosticLog(QStringLiteral("Download service: no thread for more downloads"),
                              QString::fromUtf8(error.what()));
                // No thread has taken charge of the handle, so it is freed here; the Worker itself
                // goes with its unique_ptr.
                curl_multi_cleanup(static_cast<CURLM*>(created->multi));
            }
        }
    }
    // Without a multi handle or a thread for a new one, the busy ones take it.
    if (!least)
        return nullptr;
    // Load counts placed operations, including those waiting for their next try, until release()
    // takes them off.
    ++least->load;
    m_placed.emplace(operation.get(), least);
    return least;
}

void DownloadEngine::release(const std::shared_ptr<DownloadOperation>& operation)
{
    std::lock_guard lock(m_mutex);
    const auto placed = m_placed.find(operation.get());
    // A second release finds no entry and returns, so the load is not lowered twice.
    if (placed == m_placed.end())
        return;
    --placed->second->load;
    m_placed.erase(placed);
}

bool DownloadEngine::post(Command command)
{
    // Choosing the worker and filling its queue share one lock, so stop() cannot come between the
    // two.
    std::lock_guard lock(m_mutex);
    Worker* worker = place(command.operation);
    if (!worker)
        return false;
    worker->commands.push_back(std::move(command));
    worker->posted = true;
    if (worker->multi)
        curl_multi_wakeup(static_cast<CURLM*>(worker->multi));
    return true;
}

// The common way out for completed, failed and cancelled downloads: records the result, gives the
// worker's place back and wakes the awaiter. The caller must hold neither the operation's mutex
// nor m_mutex, as both are locked here.
void DownloadEngine::end(const std::shared_ptr<DownloadOperation>& operation, int status, const QString& failure)
{
    std::function<void()> wake;
    {
        std::lock_guard lock(operation->m_mutex);
        // A cancel that crosses the end of the transfer must not wake the awaiter twice.
        if (DownloadOperation::hasEnded(operation->m_progress.Status))
            return;
        operation->m_progress.Status = DownloadStatus(status);
        operation->m_failure = failure;
        operation->m_active = false;
        // Copied so that it can run without the lock; the awaiter may then call back into the
        // operation or the engine.
        wake = operation->m_wake;
    }
    release(operation);
    // The awaiter saves it again, at once, when it retires the operation.
    m_saver.saveSoon();
    if (wake)
        wake();
}

QList<DownloadRegistry::Entry> DownloadEngine::registryEntries() const
{
    QList<DownloadRegistry::Entry> entries;
    for (const auto& operation : current()) {
        std::lock_guard lock(operation->m_mutex);
        const DownloadStatus status = operation->m_progress.Status;
        // Left out are downloads that never began and those cancelled or failed, which are not to
        // come back at the next start. Completed ones stay in until they are retired.
        if (!operation->m_registered || status == DownloadStatus::Canceled || status == DownloadStatus::Error)
            continue;
        DownloadRegistry::Entry entry;
        entry.guid = operation->m_guid;
        entry.url = operation->m_url;
        entry.file = operation->m_file;
        entry.bytesDone = qint64(operation->m_progress.BytesReceived);
        entry.total = qint64(operation->m_progress.TotalBytesToReceive);
        entry.etag = operation->m_etag;
        entry.lastModified = operation->m_lastModified;
        entry.completed = status == DownloadStatus::Completed;
        entry.identity = operation->m_identity;
        entries.append(entry);
    }
    return entries;
}

// Tells the progress handler how far the download is, on the worker's thread, unless the last
// report was too recent; force skips that test.
void DownloadEngine::report(Transfer* transfer, bool force)
{
    const auto now = Clock::now();
    const qint64 bytes = transfer->offset + transfer->received;
    // Whole percent, or -1 without a known total, when only time counts. With 1000 bytes in all
    // and 41 % told last, 419 bytes are still 41 and wait for the interval, while 420 make 42 and
    // are told at once.
    const qint64 percent = transfer->total > 0 ? bytes * 100 / transfer->total : -1;
    if (!force && now - transfer->lastReport < std::chrono::milliseconds(transfer->progressIntervalMs)
        && (percent < 0 || percent < transfer->lastPercent + 1))
        return;
    transfer->lastReport = now;
    transfer->lastPercent = percent;
    DownloadProgressCallback callback;
    DownloadProgress progress;
    {
        std::lock_guard lock(transfer->operation->m_mutex);
        callback = transfer->operation->m_callback;
        progress = transfer->operation->m_progress;
    }
    if (!callback)
        return;
    // Called without the lock, so the handler may use the operation. No exception may get out:
    // onBody() is called by libcurl, whose C code cannot pass one on.
    try {
        callback(progress);
    } catch (const std::exception& error) {
        diagnosticLog(QStringLiteral("A download progress handler failed"), QString::fromUtf8(error.what()));
    } catch (...) {
        diagnosticLog(QStringLiteral("A download progress handler failed"));
    }
}

// Collects from the header lines what decide() will need. Returning anything but the full size
// would make libcurl abort the transfer.
std::size_t DownloadEngine::onHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const CurlPolicy::HeaderLine header = CurlPolicy::parseHeader(data, size * count);
    DownloadResume::Received& answer = transfer->answer;
    // A status line replaces the whole record, so an ETag or length sent with a redirect does not
    // count for the final answer.
    if (header.statusLine)
        answer = DownloadResume::Received{.status = header.status};
    else if (header.is("ETag"))
        answer.etag = DownloadRegistry::isSafeValidator(header.value) ? header.value : QByteArray();
    else if (header.is("Last-Modified"))
        answer.lastModified = DownloadRegistry::isSafeValidator(header.value) ? header.value : QByteArray();
    else if (header.is("Content-Length")) {
        bool ok = false;
        const qint64 length = header.value.toLongLong(&ok);
        // A length that is negative or no number is kept as -1, not as a size.
        answer.contentLength = ok && length >= 0 ? length : -1;
    } else if (header.is("Content-Range"))
        answer.range = DownloadResume::parseContentRange(header.value);
    return size * count;
}

// Writes one block of the body to the file. A return of 0 makes libcurl stop with a write error,
// which is not among the codes worth a retry; finish() learns the real reason from failure,
// restart or complete.
std::size_t DownloadEngine::onBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (!transfer->decided && !transfer->decide())
        return 0;
    if (!downloadWriteAll(transfer->fd, data, bytes)) {
        transfer->failure = downloadErrnoText("the file could not be written: ");
        return 0;
    }
    transfer->received += qint64(bytes);
    {
        std::lock_guard lock(transfer->operation->m_mutex);
        transfer->operation->m_progress.BytesReceived = quint64(transfer->offset + transfer->received);
    }
    report(transfer, false);
    return bytes;
}

// Checks the operation and its file, then puts a request for it on this worker's multi handle.
// Runs on the worker's thread, for a posted command, a due retry or a restart; once past the first
// check, each failure goes through end(), so the awaiter hears of it.
void DownloadEngine::begin(Worker& worker, const std::shared_ptr<DownloadOperation>& operation, bool resume,
                           int retries, int restarts)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->engine = this;
    transfer->operation = operation;
    transfer->progressIntervalMs = m_settings.progressIntervalMs;
    transfer->retries = retries;
    transfer->restarts = restarts;
    {
        std::unique_lock lock(operation->m_mutex);
        if (DownloadOperation::hasEnded(operation->m_progress.Status)) {
            // Cancelled before it got here. Only its place is left to give back, and release() is
            // called without the operation's lock, as elsewhere.
            lock.unlock();
            release(operation);
            return;
        }
        operation->m_registered = true;
        operation->m_progress.Status = DownloadStatus::Running;
        // A fresh start forgets the validators, so the request asks for the whole content.
        if (!resume) {
            operation->m_etag.clear();
            operation->m_lastModified.clear();
            operation->m_progress.BytesReceived = 0;
        }
        transfer->sent.etag = operation->m_etag;
        transfer->sent.lastModified = operation->m_lastModified;
        transfer->total = qint64(operation->m_progress.TotalBytesToReceive);
    }
    // Writes only into a regular file of one name that this download made or was given: not
    // through a link, not into another name of a file elsewhere, not a FIFO or a device.
    const QByteArray path = QFile::encodeName(operation->ResultFile());
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps the
    // open from hanging on a FIFO that has no reader.
    constexpr int kOpenFlags = O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    transfer->fd = ::open(path.constData(), kOpenFlags);
    bool created = false;
    if (transfer->fd < 0 && errno == ENOENT) {
        // O_EXCL makes this fail if a file has appeared since the first open, so created is true
        // only for a file made by this very call.
        transfer->fd = ::open(path.constData(), kOpenFlags | O_CREAT | O_EXCL, 0644);
        created = transfer->fd >= 0;
    }
    if (transfer->fd < 0) {
        end(operation, int(DownloadStatus::Error), downloadErrnoText("the file could not be opened: "));
        return;
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so what is checked is what will be written. A file
    // with a second hard link has a link count of 2 and is refused.
    if (::fstat(transfer->fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) {
        end(operation, int(DownloadStatus::Error), QStringLiteral("the file is not a plain file of its own"));
        return;
    }
    {
        std::unique_lock lock(operation->m_mutex);
        const DownloadRegistry::FileIdentity identity = DownloadRegistry::identityOf(info);
        // A file just made, or one that may be adopted, has its identity recorded; any other must
        // match the recorded one, so a file put in its place under the same name is not written
        // to.
        if (created || (!operation->m_identity && operation->m_adoptable)) {
            operation->m_identity = identity;
        } else if (operation->m_identity != identity) {
            // end() locks the same mutex, which is not recursive.
            lock.unlock();
            end(operation, int(DownloadStatus::Error), QStringLiteral("the file is not the one this download made"));
            return;
        }
    }
    if (resume)
        transfer->offset = DownloadResume::resumeOffset(qint64(info.st_size), transfer->total, transfer->sent.etag,
                                                        transfer->sent.lastModified);
    // A request from byte 0 continues nothing, so decide() must not see validators from an earlier
    // answer.
    if (transfer->offset == 0) {
        transfer->sent.etag.clear();
        transfer->sent.lastModified.clear();
    }
    transfer->sent.offset = transfer->offset;
    transfer->sent.total = transfer->total;

    CURL* easy = curl_easy_init();
    if (!easy) {
        end(operation, int(DownloadStatus::Error), QStringLiteral("no transfer handle"));
        return;
    }
    // Owned by the Transfer from here on, whose destructor frees it.
    transfer->easy = easy;
    const QByteArray url = operation->RequestedUri().toString(QUrl::FullyEncoded).toUtf8();
    CurlPolicy::apply(easy, *m_settings.http);
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    // Leads from the handle back to its Transfer when run() reads the result. The address stays
    // valid because moving the unique_ptr into the list does not move the Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    if (m_settings.lowSpeedSeconds > 0) {
        // At least 1, because a limit of 0 would switch the check off.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, long(std::max(1, m_settings.lowSpeedBytesPerSecond)));
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, long(m_settings.lowSpeedSeconds));
    }
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &DownloadEngine::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DownloadEngine::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024L);
    if (transfer->offset > 0) {
        // An offset of 1000 gives "1000-", from that byte to the end. With If-Range the server
        // sends the part only if its content is unchanged and otherwise the whole, so bytes of two
        // versions are not joined.
        const QByteArray range = QByteArray::number(transfer->offset) + '-';
        curl_easy_setopt(easy, CURLOPT_RANGE, range.constData());
        const QByteArray validator = DownloadResume::ifRange(transfer->sent.etag, transfer->sent.lastModified);
        transfer->headers = curl_slist_append(transfer->headers, ("If-Range: " + validator).constData());
        if (transfer->headers)
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    }
    // Nothing is in the file before decide() has saved again, so this one need not wait.
    m_saver.saveSoon();
    curl_multi_add_handle(static_cast<CURLM*>(worker.multi), easy);
    worker.transfers.push_back(std::move(transfer));
}

// Settles a request that libcurl reports as done. It leads to one of three results: a new request
// from the start, a retry put on the worker's list, or end() with success or an error.
void DownloadEngine::finish(Worker& worker, Transfer* transfer, int code)
{
    curl_multi_remove_handle(static_cast<CURLM*>(worker.multi), transfer->easy);
    // A reference of its own, since the Transfer is destroyed before the operation is used for the
    // last time.
    const auto operation = transfer->operation;
    std::unique_ptr<Transfer> owned;
    for (auto it = worker.transfers.begin(); it != worker.transfers.end(); ++it) {
        if (it->get() == transfer) {
            owned = std::move(*it);
            worker.transfers.erase(it);
            break;
        }
    }
    if (!owned)
        return;

    // An empty body never reaches onBody(), so the answer is judged here; the status still has to
    // be checked and old bytes cut from the file.
    if (code == CURLE_OK && !owned->decided)
        owned->decide();
    if (owned->restart) {
        const int restarts = owned->restarts + 1;
        const int retries = owned->retries;
        // Closes the file before begin() opens it again.
        owned.reset();
        // The first and second restart go ahead; a third change of content ends the download.
        if (restarts > 2) {
            end(operation, int(DownloadStatus::Error), QStringLiteral("the content kept changing"));
            return;
        }
        begin(worker, operation, false, retries, restarts);
        return;
    }
    QString failure = owned->failure;
    // For a file that was whole already, what came with this answer is not part of it and is not
    // counted.
    const qint64 bytes = owned->complete ? owned->offset : owned->offset + owned->received;
    if (!owned->complete && failure.isEmpty()) {
        // libcurl may call a transfer good that is still short: 600 bytes kept and 300 received of
        // 1000 make 900, which is tried again. With an unknown total this cannot be told.
        const bool cutShort = code == CURLE_OK && owned->total > 0 && bytes != owned->total;
        if (downloadInterrupted(code) || cutShort) {
            const std::optional<int> delay = DownloadResume::retryDelayMs(owned->retries + 1, m_settings.maxRetries,
                                                                          m_settings.retryDelayMs);
            if (delay) {
                // The file keeps its bytes; the next try asks for the rest where it may.
                worker.retries.push_back(
                    {operation, Clock::now() + std::chrono::milliseconds(*delay), owned->retries + 1, owned->restarts});
                // The operation stays active and placed while it waits, so a cancel still finds
                // its worker. Without a delay the code goes on and ends it with an error.
                return;
            }
        }
        // The buffer holds libcurl's detailed text; when it is empty, the general text for the
        // code stands in.
        if (code != CURLE_OK)
            failure = QString::fromUtf8(owned->errorBuffer[0] ? owned->errorBuffer
                                                              : curl_easy_strerror(CURLcode(code)));
        else if (cutShort)
            failure = QStringLiteral("the transfer ended after %1 of %2 bytes").arg(bytes).arg(owned->total);
    }
    // No sync to disk: the file outlives a crash of the app in the page cache, and after a
    // lost tail (power failure) the size check at restart resumes it instead of finishing it.
    if (failure.isEmpty()) {
        {
            std::lock_guard lock(operation->m_mutex);
            operation->m_progress.BytesReceived = quint64(bytes);
            // Makes the last report show 100 % even if the server never told a size, and gives
            // open() a total to compare the file with.
            operation->m_progress.TotalBytesToReceive = quint64(bytes);
        }
        owned->offset = bytes;
        owned->received = 0;
        report(owned.get(), true);
    }
    // The file is closed before end() wakes the awaiter, who may want to open or move it.
    owned.reset();
    end(operation, int(failure.isEmpty() ? DownloadStatus::Completed : DownloadStatus::Error), failure);
}

// Ends a download that is running, waiting for its next try or not begun; the file is left as it
// is. The multi handle is passed in because run() has already cleared worker.multi when it calls
// this at its end.
void DownloadEngine::cancelOn(Worker& worker, void* multi, const std::shared_ptr<DownloadOperation>& operation)
{
    for (auto it = worker.transfers.begin(); it != worker.transfers.end(); ++it) {
        if ((*it)->operation == operation) {
            curl_multi_remove_handle(static_cast<CURLM*>(multi), (*it)->easy);
            worker.transfers.erase(it);
            break;
        }
    }
    worker.retries.remove_if([&](const Retry& retry) { return retry.operation == operation; });
    end(operation, int(DownloadStatus::Canceled), QString());
}

void DownloadEngine::runCommands(Worker& worker)
{
    // Lowered before the queue is taken; the other way round, a command added in between would
    // lose its signal.
    if (!worker.posted.exchange(false))
        return;
    std::deque<Command> commands;
    {
        std::lock_guard lock(m_mutex);
        // Taken out whole, so the commands run without m_mutex, which end() and release() need to
        // lock.
        commands.swap(worker.commands);
    }
    for (Command& command : commands) {
        if (command.kind == Command::Kind::Cancel)
            cancelOn(worker, worker.multi, command.operation);
        else
            begin(worker, command.operation, command.kind == Command::Kind::Resume);
    }
}

// Starts the retries that are due and returns how long the worker may sleep, at most cap.
std::chrono::milliseconds DownloadEngine::runRetries(Worker& worker, std::chrono::milliseconds cap)
{
    const auto now = Clock::now();
    std::list<Retry> due;
    for (auto it = worker.retries.begin(); it != worker.retries.end();) {
        // Fetched before the splice, after which the iterator belongs to the other list.
        const auto next = std::next(it);
        if (it->due <= now)
            due.splice(due.end(), worker.retries, it);
        it = next;
    }
    for (const Retry& retry : due)
        begin(worker, retry.operation, true, retry.retries, retry.restarts);
    auto wait = cap;
    // Rounded up: with 120.3 ms to go the wait is 121 ms, while 120 would wake the worker too
    // early for one more round.
    for (const Retry& retry : worker.retries)
        wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(retry.due - now));
    return std::max(wait, std::chrono::milliseconds(0));
}

// A worker's thread: each round takes new commands, lets libcurl move data, settles finished
// requests, starts due retries and sleeps until a socket, a wakeup or the time limit. After stop()
// it closes what is left.
void DownloadEngine::run(Worker& worker)
{
    auto* multi = static_cast<CURLM*>(worker.multi);
    // The engine stops with m_mutex held, after which nothing more is posted here.
    while (!m_stopping.load(std::memory_order_acquire)) {
        runCommands(worker);
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            void* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // The result is passed by value, because the message is no longer valid once finish()
            // has removed the handle.
            finish(worker, static_cast<Transfer*>(transfer), int(message->data.result));
        }
        if (!worker.transfers.empty())
            m_saver.saveEveryInterval();
        const std::chrono::milliseconds wait = runRetries(worker, std::chrono::milliseconds(500));
        curl_multi_poll(multi, nullptr, 0, int(wait.count()), nullptr);
    }

    // Unfinished transfers stay in the registry and go on at the next start; so do those whose
    // start or next try was still waiting here.
    std::deque<Command> commands;
    {
        std::lock_guard lock(m_mutex);
        commands.swap(worker.commands);
        // Cleared under the lock that other threads hold for a wakeup, so none of them can reach
        // the handle after its cleanup below.
        worker.multi = nullptr;
    }
    // A cancel that was still waiting ends its download first, so that it is not closed too.
    for (const Command& command : commands) {
        if (command.kind == Command::Kind::Cancel)
            cancelOn(worker, multi, command.operation);
    }
    std::list<std::shared_ptr<DownloadOperation>> closed;
    for (auto& transfer : worker.transfers) {
        curl_multi_remove_handle(multi, transfer->easy);
        closed.push_back(transfer->operation);
    }
    for (const Retry& retry : worker.retries)
        closed.push_back(retry.operation);
    for (const Command& command : commands) {
        if (command.kind != Command::Kind::Cancel)
            closed.push_back(command.operation);
    }
    std::list<std::function<void()>> wakes;
    for (const auto& operation : closed) {
        std::lock_guard lock(operation->m_mutex);
        // Skips downloads that were ended just above or are already marked closed, so each awaiter
        // is woken once.
        if (DownloadOperation::hasEnded(operation->m_progress.Status) || !operation->m_active)
            continue;
        operation->m_progress.Status = DownloadStatus::PausedByApplication;
        operation->m_failure = QStringLiteral("the download service closed");
        operation->m_active = false;
        if (operation->m_wake)
            wakes.push_back(operation->m_wake);
    }
    // Saved while the operations are marked as paused, before an awaiter hears of it.
    m_saver.saveNow();
    // Destroying the transfers closes their files and easy handles; these were taken off the multi
    // handle above, which is cleaned up only afterwards.
    worker.transfers.clear();
    worker.retries.clear();
    curl_multi_cleanup(multi);
    // Run last and without a lock, when files and handles are closed, as an awaiter may act on its
    // download at once.
    for (auto& wake : wakes)
        wake();
}

} // namespace Corvane::Platform
