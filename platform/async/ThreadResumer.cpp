/*
 * Captures where a coroutine should continue and delivers work there. The capture is either a
 * target object with an event loop or a resume scope, and post() follows whichever was stored.
 */
#include "platform/async/ThreadResumer.h"

#include "platform/async/ResumeScope.h"

#include <QCoreApplication>
#include <QThread>

namespace Corvane::Platform {

namespace {

// The object queued work is delivered to on a thread with its own event loop.
QObject* threadAnchor()
{
    // Made on first use and destroyed with its thread, which clears the QPointer in each resumer
    // that holds it, so post() then returns false.
    thread_local std::unique_ptr<QObject> anchor = std::make_unique<QObject>();
    return anchor.get();
}

} // namespace

ThreadResumer ThreadResumer::current()
{
    ThreadResumer resumer;
    if (isUiThread()) {
        resumer.m_queued = true;
        resumer.m_target = QCoreApplication::instance();
    } else if (QThread::currentThread()->loopLevel() > 0) {
        resumer.m_queued = true;
        resumer.m_target = threadAnchor();
    } else {
        // May be null, in which case post() runs the work on the posting thread.
        resumer.m_scope = ResumeScope::active();
    }
    return resumer;
}

ThreadResumer ThreadResumer::ui()
{
    ThreadResumer resumer;
    resumer.m_queued = true;
    resumer.m_target = QCoreApplication::instance();
    return resumer;
}

bool ThreadResumer::isUiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

bool ThreadResumer::post(std::function<void()> work) const
{
    if (m_queued) {
        QObject* target = m_target.data();
        if (!target)
            return false;
        // Queued even when called on the target's own thread, so work never runs inside post()
        // here.
        return QMetaObject::invokeMethod(target, std::move(work), Qt::QueuedConnection);
    }
    // Passes a copy, so work is intact for runSoon() when the scope has closed.
    if (m_scope && m_scope->defer(work))
        return true;
    ResumeScope::runSoon(std::move(work));
    return true;
}

} // namespace Corvane::Platform
