#include "platform/app/ProcessLifetime.h"

#include "platform/async/ExceptionText.h"
#include "platform/async/TimerQueue.h"
#include "platform/core/DiagnosticLog.h"

#include <QThreadPool>

#include <openssl/crypto.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Corvane::Platform {

namespace {

// Long enough for any bounded pool job (socket reads give up after seconds); a job still
// running then is a fault worth a line in the log rather than a hang.
constexpr int PoolDrainMs = 30000;

std::mutex g_stepsMutex;
std::vector<std::function<void()>>& steps()
{
    static auto* const list = new std::vector<std::function<void()>>;
    return *list;
}

std::atomic<bool> g_ending{false};

// OpenSSL frees a thread's state from a thread-exit handler, which on a pool thread can still run
// after Qt has reported the thread finished, and so race OpenSSL's own exit handler (a double
// free). One job per pool thread frees it while the thread still works: the jobs hold their
// threads until all have run, so each runs on a thread of its own, after the work queued before.
void releaseTlsStateOfPoolThreads()
{
    struct Release {
        std::mutex mutex;
        std::condition_variable changed;
        int waiting;
    };
    QThreadPool* const pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    auto release = std::make_shared<Release>();
    release->waiting = threads;
    // Bounded, in case a job still running waits for work queued behind these.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(PoolDrainMs);
    for (int i = 0; i < threads; ++i) {
        pool->start([release, deadline] {
            OPENSSL_thread_stop();
            std::unique_lock lock(release->mutex);
            if (--release->waiting == 0)
                release->changed.notify_all();
            release->changed.wait_until(lock, deadline, [&] { return release->waiting == 0; });
        });
    }
    std::unique_lock lock(release->mutex);
    if (!release->changed.wait_until(lock, deadline, [&] { return release->waiting == 0; }))
        diagnosticLog(QStringLiteral("Work on the thread pool did not end within %1 ms of the shutdown").arg(PoolDrainMs));
}

} // namespace

ProcessLifetime::ProcessLifetime()
{
    g_ending = false;
    // Pool threads end only at the end of the process (see releaseTlsStateOfPoolThreads): one
    // that expired on its own then could still be freeing its state while the process exits.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
}

ProcessLifetime::~ProcessLifetime()
{
    g_ending = true;
    for (;;) {
        std::function<void()> step;
        {
            std::lock_guard lock(g_stepsMutex);
            if (steps().empty())
                break;
            step = std::move(steps().back());
            steps().pop_back();
        }
        try {
            step();
        } catch (...) {
            diagnosticLog(QStringLiteral("A shutdown step failed: %1").arg(exceptionText(std::current_exception())));
        }
    }
    TimerQueue::instance().shutdown();
    releaseTlsStateOfPoolThreads();
    if (!QThreadPool::globalInstance()->waitForDone(PoolDrainMs))
        diagnosticLog(QStringLiteral("Work on the thread pool did not end within %1 ms of the shutdown").arg(PoolDrainMs));
}

void ProcessLifetime::addShutdownStep(std::function<void()> step)
{
    std::lock_guard lock(g_stepsMutex);
    steps().push_back(std::move(step));
}

bool ProcessLifetime::endingNow() { return g_ending; }

} // namespace Corvane::Platform
