#include "platform/async/FireAndForget.h"

#include "platform/async/ExceptionText.h"
#include "platform/async/ResumeScope.h"
#include "platform/core/DiagnosticLog.h"

namespace Corvane::Platform::FireAndForgetDetail {

void logFailure(const QString& what, std::exception_ptr error) noexcept
{
    try {
        const QString reason = exceptionText(error);
        diagnosticLog(QStringLiteral("%1 failed: %2").arg(what, reason), reason);
    } catch (...) {
        // A failing log sink has nowhere left to report to.
    }
}

void runInScope(const std::function<void()>& start) { ResumeScope::run(start); }

} // namespace Corvane::Platform::FireAndForgetDetail
