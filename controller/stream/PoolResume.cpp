/*
 * Moves coroutines onto the global thread pool: post queues the resume as a job, while an awaiter
 * already on a pool thread goes on unsuspended.
 */
#include "controller/stream/PoolResume.h"

#include "platform/async/ResumeScope.h"

#include <QThread>
#include <QThreadPool>

namespace Corvane::Controller::Stream {

void PoolResume::post(std::coroutine_handle<> handle)
{
    QThreadPool::globalInstance()->start([handle] { Platform::ResumeScope::run([handle] { handle.resume(); }); });
}

bool PoolResume::Awaiter::await_ready() const noexcept
{
    return QThreadPool::globalInstance()->contains(QThread::currentThread());
}

} // namespace Corvane::Controller::Stream
