/*
 * Sends callbacks and coroutines to the UI thread through ThreadResumer::ui(), whose post()
 * returns false when there is no application to deliver to.
 */
#include "platform/async/RunOnUi.h"

#include "platform/async/ExceptionText.h"
#include "platform/async/ThreadResumer.h"
#include "platform/core/DiagnosticLog.h"

namespace Corvane::Platform {

void runOnUi(std::function<void()> fn)
{
    const bool queued = ThreadResumer::ui().post([fn = std::move(fn)] {
        // Caught here because Qt's event loop doesn't support exceptions passing through it.
        try {
            fn();
        } catch (...) {
            diagnosticLog(
                QStringLiteral("Uncaught exception in UI callback: %1").arg(exceptionText(std::current_exception())));
        }
    });
    if (!queued)
        diagnosticLog(QStringLiteral("UI callback dropped: no application is running"));
}

namespace RunOnUiDetail {
bool startOnUi(std::function<void()> job) { return ThreadResumer::ui().post(std::move(job)); }
} // namespace RunOnUiDetail

bool UiResumeAwaitable::await_ready() const noexcept { return ThreadResumer::isUiThread(); }

bool UiResumeAwaitable::await_suspend(std::coroutine_handle<> awaiting)
{
    // Once posted, the UI thread may already have resumed the coroutine and destroyed this
    // awaitable, so no member is touched afterwards. Returning false instead resumes the coroutine
    // right here.
    if (ThreadResumer::ui().post([awaiting] { awaiting.resume(); }))
        return true;
    diagnosticLog(QStringLiteral("No application is running: the coroutine stays on its thread"));
    return false;
}

UiResumeAwaitable resumeOnUi() { return {}; }

} // namespace Corvane::Platform
