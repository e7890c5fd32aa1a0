/*
 * Lets a coroutine co_await a transfer that the engine runs on its own threads. StartAsync and
 * AttachAsync differ in one flag, and both await a DownloadWaiter, which puts a wake function and
 * the progress callback into the operation under its mutex and then submits the operation to the
 * engine. When the coroutine goes on, the waiter clears those fields again, lets the engine retire
 * an operation that has ended, and turns the final status into a plain return or an exception.
 */
#include "platform/net/DownloadOperation.h"

#include "platform/async/ThreadResumer.h"
#include "platform/net/DownloadEngine.h"

#include <coroutine>
#include <memory>
#include <stdexcept>

namespace Corvane::Platform {

// The awaitable behind StartAsync and AttachAsync: registers the awaiting coroutine with the
// operation and hands the operation to the engine, which wakes it once the transfer has ended.
class DownloadWaiter {
public:
    DownloadWaiter(std::shared_ptr<DownloadOperation> operation, bool start, CancellationToken token,
                   DownloadProgressCallback progress)
        : m_operation(std::move(operation)), m_start(start), m_token(std::move(token)), m_progress(std::move(progress))
    {
    }

    bool await_ready() const noexcept { return false; }

    bool await_suspend(std::coroutine_handle<> awaiting)
    {
        auto engine = m_operation->m_engine.lock();
        if (!engine) {
            m_failure = QStringLiteral("the download service is gone");
            return false;
        }
        // Returning false skips the suspension: await_resume runs at once and takes the outcome
        // from the status as cancel left it.
        if (m_token.stop_requested()) {
            engine->cancel(m_operation);
            return false;
        }
        // Before the waiter is known, so that a cancel from now on always finds something to end.
        std::weak_ptr<DownloadEngine> weakEngine = engine;
        // Weak, so that a suspended coroutine does not keep the engine alive through its stop
        // callback; a cancel that comes after the engine is gone does nothing.
        std::weak_ptr<DownloadOperation> weakOperation = m_operation;
        // If the token was cancelled since the check above, this constructor runs the callback
        // right here, on this thread, which is why it stands before the operation's mutex is
        // taken.
        m_stop = std::make_unique<std::stop_callback<std::function<void()>>>(
            m_token, std::function<void()>([weakEngine, weakOperation] {
                auto e = weakEngine.lock();
                auto o = weakOperation.lock();
                if (e && o)
                    e->cancel(o);
            }));
        {
            std::lock_guard lock(m_operation->m_mutex);
            if (m_operation->m_awaited) {
                m_failure = QStringLiteral("the download is already awaited");
                return false;
            }
            // A transfer that has ended already would never call a wake function set now, so the
            // coroutine goes straight on and await_resume reports the stored status.
            if (DownloadOperation::hasEnded(m_operation->m_progress.Status))
                return false;
            m_operation->m_awaited = true;
            m_operation->m_callback = std::move(m_progress);
            const ThreadResumer resumer = ThreadResumer::current();
            // Resumes the coroutine through the thread that awaited; when that one no longer takes
            // the post, it is resumed on whichever thread calls the wake function.
            m_operation->m_wake = [resumer, awaiting] {
                if (!resumer.post([awaiting] { awaiting.resume(); }))
                    awaiting.resume();
            };
        }
        // From here on the coroutine may be resumed on another thread: touch no member.
        const std::shared_ptr<DownloadOperation> operation = m_operation;
        if (engine->submit(operation, m_start))
            return true;
        {
            std::lock_guard lock(operation->m_mutex);
            // A cancel that came meanwhile has ended it and wakes the awaiter itself.
            if (DownloadOperation::hasEnded(operation->m_progress.Status))
                return true;
            // Undoes the registration, so that a later StartAsync or AttachAsync is not refused as
            // a second awaiter.
            operation->m_awaited = false;
            operation->m_wake = nullptr;
            operation->m_callback = nullptr;
        }
        // Nothing will wake it, so it goes on here.
        m_failure = QStringLiteral("the transfer could not be started");
        return false;
    }

    void await_resume()
    {
        // Destroying the stop callback waits for one that is running on another thread, so after
        // this line the token can no longer cancel the operation.
        m_stop.reset();
        // A waiter refused because another one is registered leaves here, before the fields below
        // are cleared; otherwise it would wipe the other awaiter's wake function.
        if (!m_failure.isNull())
            throw std::runtime_error(m_failure.toStdString());
        DownloadStatus status;
        QString failure;
        {
            std::lock_guard lock(m_operation->m_mutex);
            m_operation->m_awaited = false;
            m_operation->m_wake = nullptr;
            m_operation->m_callback = nullptr;
            status = m_operation->m_progress.Status;
            failure = m_operation->m_failure;
        }
        if (DownloadOperation::hasEnded(status)) {
            if (auto engine = m_operation->m_engine.lock())
                engine->retire(m_operation);
        }
        switch (status) {
        case DownloadStatus::Completed: return;
        case DownloadStatus::Canceled: throw OperationCanceled();
        default:
            throw std::runtime_error(
                (failure.isEmpty() ? QStringLiteral("the download did not complete") : failure).toStdString());
        }
    }

private:
    std::shared_ptr<DownloadOperation> m_operation;
    bool m_start;
    CancellationToken m_token;
    DownloadProgressCallback m_progress;
    std::unique_ptr<std::stop_callback<std::function<void()>>> m_stop;
    QString m_failure;
};

// The engine is held weakly because it keeps shared pointers to its operations; a strong pointer
// back would keep both alive for good.
DownloadOperation::DownloadOperation(std::weak_ptr<DownloadEngine> engine, QUuid guid, QUrl url, QString file)
    : m_engine(std::move(engine)), m_guid(guid), m_url(std::move(url)), m_file(std::move(file))
{
}

DownloadOperation::~DownloadOperation() = default;

QString DownloadOperation::GuidText() const { return m_guid.toString(QUuid::WithoutBraces).toLower(); }

DownloadProgress DownloadOperation::Progress() const
{
    std::lock_guard lock(m_mutex);
    return m_progress;
}

DownloadPriority DownloadOperation::Priority() const
{
    std::lock_guard lock(m_mutex);
    return m_priority;
}

void DownloadOperation::setPriority(DownloadPriority value)
{
    std::lock_guard lock(m_mutex);
    m_priority = value;
}

bool DownloadOperation::hasEnded(DownloadStatus status)
{
    return status == DownloadStatus::Completed || status == DownloadStatus::Canceled || status == DownloadStatus::Error;
}

QCoro::Task<> DownloadOperation::StartAsync(CancellationToken token, DownloadProgressCallback progress)
{
    // Lives in the coroutine frame, so the operation outlasts the await even if the caller drops
    // its own handle meanwhile.
    auto self = shared_from_this();
    co_await DownloadWaiter(self, true, std::move(token), std::move(progress));
}

QCoro::Task<> DownloadOperation::AttachAsync(CancellationToken token, DownloadProgressCallback progress)
{
    auto self = shared_from_this();
    co_await DownloadWaiter(self, false, std::move(token), std::move(progress));
}

} // namespace Corvane::Platform
