#include "platform/net/DownloadEngine.h"

#include "platform/core/DiagnosticLog.h"
#include "platform/net/CurlGlobal.h"
#include "platform/net/DownloadOperation.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/AppFolders.h"

#include <QFileInfo>

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <list>
#include <stdexcept>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Corvane::Platform {

namespace {

using DownloadClock = std::chrono::steady_clock;

DownloadServiceSettings downloadSettingsWithDefaults(DownloadServiceSettings settings)
{
    if (!settings.http) {
        HttpClientSettings http = HttpClient::defaultSettings();
        http.totalTimeoutMs = 0;
        http.maxBodyBytes = 0;
        settings.http = http;
    }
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
    return int(std::clamp(std::thread::hardware_concurrency(), 1U, 16U));
}

qint64 downloadNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(DownloadClock::now().time_since_epoch()).count();
}

bool downloadWriteAll(int fd, const char* data, std::size_t size)
{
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

QByteArray downloadHeaderValue(const QByteArray& line, const char* name)
{
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0 || line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) != 0)
        return QByteArray();
    return line.mid(colon + 1).trimmed();
}

} // namespace

// One running request of a download; seen by the engine thread and libcurl's callbacks only.
struct DownloadEngine::Transfer {
    DownloadEngine* engine = nullptr;
    std::shared_ptr<DownloadOperation> operation;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    int fd = -1;
    int restarts = 0;
    // Bytes kept in the file below this request's body.
    qint64 offset = 0;
    qint64 received = 0;
    qint64 total = 0;
    // What the request asked to continue from.
    QByteArray sentEtag;
    QByteArray sentLastModified;
    // The answer being received (reset by each status line: redirects, interim answers).
    int status = 0;
    QByteArray etag;
    QByteArray lastModified;
    qint64 contentLength = -1;
    qint64 rangeStart = -1;
    qint64 rangeTotal = -1;
    bool decided = false;
    bool restart = false;
    QString failure;
    int progressIntervalMs = 100;
    DownloadClock::time_point lastReport{};
    qint64 lastPercent = -1;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        if (easy)
            curl_easy_cleanup(easy);
        if (headers)
            curl_slist_free_all(headers);
        if (fd >= 0)
            ::close(fd);
    }

    // Settles, at the first body bytes or the end of an empty body, what the answer means for
    // the file. False aborts the request (with failure set, or restart to begin again).
    bool decide()
    {
        decided = true;
        if (status == 206 && offset > 0) {
            const bool etagChanged = !sentEtag.isEmpty() && !etag.isEmpty() && etag != sentEtag;
            const bool dateChanged = sentEtag.isEmpty() && !sentLastModified.isEmpty() && !lastModified.isEmpty()
                && lastModified != sentLastModified;
            if (etagChanged || dateChanged || rangeStart != offset) {
                restart = true;
                return false;
            }
            total = rangeTotal > 0 ? rangeTotal : (contentLength >= 0 ? offset + contentLength : 0);
        } else if (status == 200 || (status == 206 && rangeStart <= 0)) {
            // A whole answer: what the file held is no longer part of it.
            offset = 0;
            total = status == 206 && rangeTotal > 0 ? rangeTotal : (contentLength >= 0 ? contentLength : 0);
        } else if (status == 416 && offset > 0) {
            restart = true;
            return false;
        } else {
            failure = QStringLiteral("the server answered with status %1").arg(status);
            return false;
        }
        // Cut only when there is something to cut: a truncation, even to the size the file has,
        // makes some file systems write the whole file out when it is closed.
        struct stat info {};
        const bool cut = ::fstat(fd, &info) != 0 || qint64(info.st_size) != offset;
        if ((cut && ::ftruncate(fd, offset) != 0) || ::lseek(fd, offset, SEEK_SET) < 0) {
            failure = QStringLiteral("the file could not be prepared: ") + QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        {
            std::lock_guard lock(operation->m_mutex);
            operation->m_etag = etag;
            operation->m_lastModified = lastModified;
            operation->m_progress.BytesReceived = quint64(offset);
            operation->m_progress.TotalBytesToReceive = quint64(total);
        }
        // The validators go into the registry before the body, so a crash from here on resumes.
        engine->saveRegistry();
        return true;
    }
};

DownloadEngine::DownloadEngine(DownloadServiceSettings settings)
    : m_settings(downloadSettingsWithDefaults(std::move(settings))), m_maxWorkers(downloadMaxWorkers(m_settings)),
      m_registry(m_settings.registryFile, m_settings.allowedRoots, m_settings.allowPickedFolders)
{
    initCurlGlobal();
}

DownloadEngine::~DownloadEngine() { stop(); }

void DownloadEngine::stop()
{
    std::vector<std::unique_ptr<Worker>> workers;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (const auto& worker : m_workers) {
            if (worker->multi)
                curl_multi_wakeup(static_cast<CURLM*>(worker->multi));
        }
        workers.swap(m_workers);
    }
    for (const auto& worker : workers) {
        if (worker->thread.joinable())
            worker->thread.join();
    }
    {
        std::lock_guard lock(m_saverMutex);
        m_saverStopping = true;
    }
    m_saverWake.notify_one();
    if (m_saver.joinable())
        m_saver.join();
}

void DownloadEngine::open()
{
    const std::weak_ptr<DownloadEngine> self = weak_from_this();
    for (const DownloadRegistry::Entry& entry : m_registry.read()) {
        std::shared_ptr<DownloadOperation> operation(new DownloadOperation(self, entry.guid, entry.url, entry.file));
        const QFileInfo info(entry.file);
        const qint64 size = info.exists() ? info.size() : 0;
        const bool whole = entry.completed && entry.total > 0 && size == entry.total;
        operation->m_progress.BytesReceived = quint64(size);
        operation->m_progress.TotalBytesToReceive = quint64(entry.total);
        // Nothing moves while the app is closed: an unfinished one waits to be attached.
        operation->m_progress.Status = whole ? DownloadStatus::Completed : DownloadStatus::PausedByApplication;
        operation->m_etag = entry.etag;
        operation->m_lastModified = entry.lastModified;
        operation->m_registered = true;
        std::lock_guard lock(m_mutex);
        m_operations.append(operation);
    }
    m_saver = std::thread([this] { runSaver(); });
    std::lock_guard lock(m_mutex);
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
    std::lock_guard lock(m_mutex);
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
    return m_operations;
}

bool DownloadEngine::submit(const std::shared_ptr<DownloadOperation>& operation, bool start)
{
    {
        std::lock_guard lock(operation->m_mutex);
        if (operation->m_active || DownloadOperation::hasEnded(operation->m_progress.Status))
            return true;
        operation->m_active = true;
        // A start on a download that has bytes already (a re-attach by another name) resumes too.
        if (operation->m_registered)
            start = false;
    }
    if (post({start ? Command::Kind::Start : Command::Kind::Resume, operation}))
        return true;
    std::lock_guard lock(operation->m_mutex);
    operation->m_active = false;
    return false;
}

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
    saveRegistry();
}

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
    if (!least || (least->load > 0 && int(m_workers.size()) < m_maxWorkers)) {
        auto worker = std::make_unique<Worker>();
        worker->multi = curl_multi_init();
        if (worker->multi) {
            Worker* created = worker.get();
            try {
                created->thread = std::thread([this, created] { run(*created); });
                m_workers.push_back(std::move(worker));
                least = created;
            } catch (const std::system_error& error) {
                diagnosticLog(QStringLiteral("Download service: no thread for more downloads"),
                              QString::fromUtf8(error.what()));
                curl_multi_cleanup(static_cast<CURLM*>(created->multi));
            }
        }
    }
    // Without a multi handle or a thread for a new one, the busy ones take it.
    if (!least)
        return nullptr;
    ++least->load;
    m_placed.emplace(operation.get(), least);
    return least;
}

void DownloadEngine::release(const std::shared_ptr<DownloadOperation>& operation)
{
    std::lock_guard lock(m_mutex);
    const auto placed = m_placed.find(operation.get());
    if (placed == m_placed.end())
        return;
    --placed->second->load;
    m_placed.erase(placed);
}

bool DownloadEngine::post(Command command)
{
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
        wake = operation->m_wake;
    }
    release(operation);
    // The awaiter saves it again, at once, when it retires the operation.
    saveRegistryLater();
    if (wake)
        wake();
}

void DownloadEngine::saveRegistry()
{
    // Saves that meet here are written together: a thread that waited for another's write
    // returns if that write began after it asked, since its changes were in it then.
    const quint64 wanted = ++m_savesAsked;
    std::lock_guard registryLock(m_registryMutex);
    if (m_savesWritten >= wanted)
        return;
    const quint64 covered = m_savesAsked.load();
    QList<DownloadRegistry::Entry> entries;
    for (const auto& operation : current()) {
        std::lock_guard lock(operation->m_mutex);
        const DownloadStatus status = operation->m_progress.Status;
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
        entries.append(entry);
    }
    m_registry.write(entries);
    m_savesWritten = covered;
}

void DownloadEngine::saveRegistryEveryInterval()
{
    const qint64 now = downloadNowMs();
    qint64 last = m_lastSaveMs.load();
    if (now - last < m_settings.registryIntervalMs || !m_lastSaveMs.compare_exchange_strong(last, now))
        return;
    saveRegistryLater();
}

void DownloadEngine::saveRegistryLater()
{
    {
        std::lock_guard lock(m_saverMutex);
        m_saveWanted = true;
    }
    m_saverWake.notify_one();
}

void DownloadEngine::runSaver()
{
    std::unique_lock lock(m_saverMutex);
    for (;;) {
        m_saverWake.wait(lock, [this] { return m_saveWanted || m_saverStopping; });
        if (!m_saveWanted)
            return;
        m_saveWanted = false;
        lock.unlock();
        saveRegistry();
        lock.lock();
    }
}

void DownloadEngine::report(Transfer* transfer, bool force)
{
    const auto now = DownloadClock::now();
    const qint64 bytes = transfer->offset + transfer->received;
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
    try {
        callback(progress);
    } catch (const std::exception& error) {
        diagnosticLog(QStringLiteral("A download progress handler failed"), QString::fromUtf8(error.what()));
    } catch (...) {
        diagnosticLog(QStringLiteral("A download progress handler failed"));
    }
}

std::size_t DownloadEngine::onHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        const QList<QByteArray> parts = line.split(' ');
        transfer->status = parts.size() > 1 ? parts[1].toInt() : 0;
        transfer->etag.clear();
        transfer->lastModified.clear();
        transfer->contentLength = -1;
        transfer->rangeStart = -1;
        transfer->rangeTotal = -1;
        return size * count;
    }
    if (QByteArray value = downloadHeaderValue(line, "ETag"); !value.isNull())
        transfer->etag = DownloadRegistry::isSafeValidator(value) ? value : QByteArray();
    else if (QByteArray value = downloadHeaderValue(line, "Last-Modified"); !value.isNull())
        transfer->lastModified = DownloadRegistry::isSafeValidator(value) ? value : QByteArray();
    else if (QByteArray value = downloadHeaderValue(line, "Content-Length"); !value.isNull()) {
        bool ok = false;
        const qint64 length = value.toLongLong(&ok);
        transfer->contentLength = ok && length >= 0 ? length : -1;
    } else if (QByteArray value = downloadHeaderValue(line, "Content-Range"); !value.isNull()) {
        // "bytes START-END/TOTAL", TOTAL may be "*".
        if (value.startsWith("bytes ")) {
            const QByteArray rangeText = value.mid(6);
            const qsizetype dash = rangeText.indexOf('-');
            const qsizetype slash = rangeText.indexOf('/');
            bool ok = false;
            if (dash > 0) {
                const qint64 start = rangeText.left(dash).toLongLong(&ok);
                transfer->rangeStart = ok ? start : -1;
            }
            if (slash > 0) {
                const qint64 total = rangeText.mid(slash + 1).toLongLong(&ok);
                transfer->rangeTotal = ok ? total : -1;
            }
        }
    }
    return size * count;
}

std::size_t DownloadEngine::onBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (!transfer->decided && !transfer->decide())
        return 0;
    if (!downloadWriteAll(transfer->fd, data, bytes)) {
        transfer->failure = QStringLiteral("the file could not be written: ")
            + QString::fromLocal8Bit(std::strerror(errno));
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

void DownloadEngine::begin(Worker& worker, const std::shared_ptr<DownloadOperation>& operation, bool resume)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->engine = this;
    transfer->operation = operation;
    transfer->progressIntervalMs = m_settings.progressIntervalMs;
    {
        std::unique_lock lock(operation->m_mutex);
        if (DownloadOperation::hasEnded(operation->m_progress.Status)) {
            lock.unlock();
            release(operation);
            return;
        }
        operation->m_registered = true;
        operation->m_progress.Status = DownloadStatus::Running;
        if (!resume) {
            operation->m_etag.clear();
            operation->m_lastModified.clear();
            operation->m_progress.BytesReceived = 0;
        }
        transfer->sentEtag = operation->m_etag;
        transfer->sentLastModified = operation->m_lastModified;
        transfer->total = qint64(operation->m_progress.TotalBytesToReceive);
    }
    const QByteArray path = QFile::encodeName(operation->ResultFile());
    transfer->fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (transfer->fd < 0) {
        end(operation, int(DownloadStatus::Error),
            QStringLiteral("the file could not be opened: ") + QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    if (resume) {
        struct stat info {};
        if (::fstat(transfer->fd, &info) == 0)
            transfer->offset = qint64(info.st_size);
        if (transfer->total > 0 && transfer->offset > transfer->total)
            transfer->offset = 0;
    }
    if (transfer->offset == 0) {
        transfer->sentEtag.clear();
        transfer->sentLastModified.clear();
    }

    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    const QByteArray url = operation->RequestedUri().toString(QUrl::FullyEncoded).toUtf8();
    const QByteArray caFile = m_settings.http->caFile.toLocal8Bit();
    curl_easy_setopt(easy, CURLOPT_URL, url.constData());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(m_settings.http->maxRedirects));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(m_settings.http->connectTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(m_settings.http->totalTimeoutMs));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &DownloadEngine::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &DownloadEngine::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024L);
    if (transfer->offset > 0) {
        const QByteArray range = QByteArray::number(transfer->offset) + '-';
        curl_easy_setopt(easy, CURLOPT_RANGE, range.constData());
        // A weak tag cannot guard a range; the date is the fallback.
        QByteArray validator = transfer->sentEtag.startsWith("W/") ? QByteArray() : transfer->sentEtag;
        if (validator.isEmpty())
            validator = transfer->sentLastModified;
        if (!validator.isEmpty())
            transfer->headers = curl_slist_append(transfer->headers, ("If-Range: " + validator).constData());
    }
    if (transfer->headers)
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    // Nothing is in the file before decide() has saved again, so this one need not wait.
    saveRegistryLater();
    curl_multi_add_handle(static_cast<CURLM*>(worker.multi), easy);
    worker.transfers.push_back(std::move(transfer));
}

void DownloadEngine::finish(Worker& worker, Transfer* transfer, int code)
{
    curl_multi_remove_handle(static_cast<CURLM*>(worker.multi), transfer->easy);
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

    if (code == CURLE_OK && !owned->decided && !owned->restart)
        owned->decide();
    if (owned->restart) {
        const int restarts = owned->restarts + 1;
        owned.reset();
        if (restarts > 2) {
            end(operation, int(DownloadStatus::Error), QStringLiteral("the content kept changing"));
            return;
        }
        begin(worker, operation, false);
        if (!worker.transfers.empty() && worker.transfers.back()->operation == operation)
            worker.transfers.back()->restarts = restarts;
        return;
    }
    QString failure = owned->failure;
    const qint64 bytes = owned->offset + owned->received;
    if (failure.isEmpty() && code != CURLE_OK)
        failure = QString::fromUtf8(owned->errorBuffer[0] ? owned->errorBuffer : curl_easy_strerror(CURLcode(code)));
    if (failure.isEmpty() && owned->total > 0 && bytes != owned->total)
        failure = QStringLiteral("the transfer ended after %1 of %2 bytes").arg(bytes).arg(owned->total);
    // No sync to disk: the file outlives a crash of the app in the page cache, and after a
    // lost tail (power failure) the size check at restart resumes it instead of finishing it.
    if (failure.isEmpty()) {
        {
            std::lock_guard lock(operation->m_mutex);
            operation->m_progress.BytesReceived = quint64(bytes);
            operation->m_progress.TotalBytesToReceive = quint64(bytes);
        }
        report(owned.get(), true);
    }
    owned.reset();
    end(operation, int(failure.isEmpty() ? DownloadStatus::Completed : DownloadStatus::Error), failure);
}

void DownloadEngine::runCommands(Worker& worker)
{
    if (!worker.posted.exchange(false))
        return;
    std::deque<Command> commands;
    {
        std::lock_guard lock(m_mutex);
        commands.swap(worker.commands);
    }
    for (Command& command : commands) {
        if (command.kind != Command::Kind::Cancel) {
            begin(worker, command.operation, command.kind == Command::Kind::Resume);
            continue;
        }
        for (auto it = worker.transfers.begin(); it != worker.transfers.end(); ++it) {
            if ((*it)->operation == command.operation) {
                curl_multi_remove_handle(static_cast<CURLM*>(worker.multi), (*it)->easy);
                worker.transfers.erase(it);
                break;
            }
        }
        end(command.operation, int(DownloadStatus::Canceled), QString());
    }
}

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
            finish(worker, static_cast<Transfer*>(transfer), int(message->data.result));
        }
        if (!worker.transfers.empty())
            saveRegistryEveryInterval();
        curl_multi_poll(multi, nullptr, 0, 500, nullptr);
    }

    // Unfinished transfers stay in the registry and go on at the next start; so do those whose
    // start was still waiting here.
    std::deque<Command> commands;
    {
        std::lock_guard lock(m_mutex);
        commands.swap(worker.commands);
        worker.multi = nullptr;
    }
    // A cancel that was still waiting ends its download first, so that it is not closed too.
    for (const Command& command : commands) {
        if (command.kind != Command::Kind::Cancel)
            continue;
        for (auto it = worker.transfers.begin(); it != worker.transfers.end(); ++it) {
            if ((*it)->operation == command.operation) {
                curl_multi_remove_handle(multi, (*it)->easy);
                worker.transfers.erase(it);
                break;
            }
        }
        end(command.operation, int(DownloadStatus::Canceled), QString());
    }
    std::list<std::shared_ptr<DownloadOperation>> closed;
    for (auto& transfer : worker.transfers) {
        curl_multi_remove_handle(multi, transfer->easy);
        closed.push_back(transfer->operation);
    }
    for (const Command& command : commands) {
        if (command.kind != Command::Kind::Cancel)
            closed.push_back(command.operation);
    }
    std::list<std::function<void()>> wakes;
    for (const auto& operation : closed) {
        std::lock_guard lock(operation->m_mutex);
        if (DownloadOperation::hasEnded(operation->m_progress.Status) || !operation->m_active)
            continue;
        operation->m_progress.Status = DownloadStatus::PausedByApplication;
        operation->m_failure = QStringLiteral("the download service closed");
        operation->m_active = false;
        if (operation->m_wake)
            wakes.push_back(operation->m_wake);
    }
    saveRegistry();
    worker.transfers.clear();
    curl_multi_cleanup(multi);
    for (auto& wake : wakes)
        wake();
}

} // namespace Corvane::Platform
