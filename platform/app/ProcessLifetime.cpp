#include "platform/app/ProcessLifetime.h"

#include "platform/async/ExceptionText.h"
#include "platform/async/TimerQueue.h"
#include "platform/core/DiagnosticLog.h"

#include <QThreadPool>

#include <atomic>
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

} // namespace

ProcessLifetime::ProcessLifetime() { g_ending = false; }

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
