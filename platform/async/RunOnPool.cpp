/*
 * Starts a job on the global pool inside a resume scope and reports success without asking the
 * pool.
 */
#include "platform/async/RunOnPool.h"

#include "platform/async/ResumeScope.h"

#include <QThreadPool>

namespace Corvane::Platform::RunOnPoolDetail {

bool startOnPool(std::function<void()> job)
{
    QThreadPool::globalInstance()->start([job = std::move(job)] { ResumeScope::run(job); });
    return true;
}

} // namespace Corvane::Platform::RunOnPoolDetail
