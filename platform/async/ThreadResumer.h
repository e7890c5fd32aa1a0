#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace Corvane::Platform {

class ResumeScope;

// Where a suspended coroutine continues: the thread that captured the resumer if that thread
// runs a Qt event loop (the UI thread always counts), queued behind its pending events;
// otherwise the resume scope it was captured in, or inline on the thread that posts.
//
// Threading: capture on the thread to come back to; post() from any thread. A thread with an
// event loop other than the UI thread must not end while work for it is pending.
class ThreadResumer {
public:
    static ThreadResumer current();
    // The UI thread (the thread of QCoreApplication); empty before the application exists.
    static ThreadResumer ui();
    static bool isUiThread();

    // Hands work to the thread; false when it cannot run there (no application, thread gone),
    // in which case work is dropped.
    bool post(std::function<void()> work) const;
    // True when work is queued to an event loop rather than run in a scope or by the poster.
    bool hasEventLoop() const { return m_queued; }

private:
    bool m_queued = false;
    QPointer<QObject> m_target;
    std::shared_ptr<ResumeScope> m_scope;
};

} // namespace Corvane::Platform
