/*
 * Moves coroutines onto the global thread pool; one that already runs on a pool thread goes on
 * there without a new job.
 */
#include "platform/async/PoolResume.h"

#include "platform/async/ResumeScope.h"

#include <QThread>
#include <QThreadPool>

namespace Corvane::Platform {

void PoolResume::post(std::coroutine_handle<> handle)
{
    QThreadPool::globalInstance()->start([handle] { ResumeScope::run([handle] { handle.resume(); }); });
}

bool PoolResume::Awaiter::await_ready() const noexcept
{
    return QThreadPool::globalInstance()->contains(QThread::currentThread());
}

} // namespace Corvane::Platform
